/*
 * Draws the icons and the speaker in code with cairo. Each New function hands DrawPicture a size
 * and a drawing callback; the two book icons share DrawBook and DrawCrescent and differ in colour
 * and in the lens.
 */
#include "windows/pictures.h"

#include <cmath>

#include "toolkit/picture.h"

namespace {

constexpr int kIconSize = 48;

// An open book in green and gold, with a crescent above it.
void DrawBook(cairo_t* cr, double r, double g, double b) {
  // Coordinates are fractions of the icon size: the spine at 0.5 lies at 24 of 48 pixels.
  const double s = kIconSize;
  cairo_set_source_rgb(cr, r, g, b);
  cairo_move_to(cr, s * 0.5, s * 0.42);
  cairo_curve_to(cr, s * 0.36, s * 0.34, s * 0.18, s * 0.34, s * 0.06, s * 0.40);
  cairo_line_to(cr, s * 0.06, s * 0.92);
  cairo_curve_to(cr, s * 0.18, s * 0.86, s * 0.36, s * 0.86, s * 0.5, s * 0.94);
  cairo_curve_to(cr, s * 0.64, s * 0.86, s * 0.82, s * 0.86, s * 0.94, s * 0.92);
  cairo_line_to(cr, s * 0.94, s * 0.40);
  cairo_curve_to(cr, s * 0.82, s * 0.34, s * 0.64, s * 0.34, s * 0.5, s * 0.42);
  cairo_close_path(cr);
  // Keeps the path, so the gold stroke below can outline the same shape.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.85, 0.68, 0.2);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, s * 0.5, s * 0.42);
  cairo_line_to(cr, s * 0.5, s * 0.94);
  cairo_stroke(cr);
}

void DrawCrescent(cairo_t* cr) {
  const double s = kIconSize;
  cairo_set_source_rgb(cr, 0.85, 0.68, 0.2);
  cairo_arc(cr, s * 0.5, s * 0.17, s * 0.14, 0, 2 * M_PI);
  cairo_fill(cr);
  // Clearing a smaller circle, shifted right and up, leaves a crescent. It reaches down to 0.26 of
  // the height, above the book's top edge, so the book stays whole. The operator is then put back,
  // or later drawing would erase too.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_arc(cr, s * 0.56, s * 0.14, s * 0.12, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

}  // namespace

GdkPixbuf* NewGreenBookIcon() {
  return toolkit::DrawPicture(kIconSize, kIconSize, [](cairo_t* cr) {
    DrawBook(cr, 0.05, 0.45, 0.25);
    DrawCrescent(cr);
  });
}

GdkPixbuf* NewBookWithLensIcon() {
  return toolkit::DrawPicture(kIconSize, kIconSize, [](cairo_t* cr) {
    DrawBook(cr, 0.1, 0.35, 0.6);
    // A magnifying glass over the book.
    const double s = kIconSize;
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, s * 0.62, s * 0.62, s * 0.16, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 5);
    // The handle starts about 8.1 pixels from the lens centre, within the ring's stroke around
    // radius 7.7, so the two join.
    cairo_move_to(cr, s * 0.74, s * 0.74);
    cairo_line_to(cr, s * 0.9, s * 0.9);
    cairo_stroke(cr);
    DrawCrescent(cr);
  });
}

GdkPixbuf* NewPlayPicture() {
  return toolkit::DrawPicture(24, 20, [](cairo_t* cr) {
    // A speaker with two sound waves.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, 2, 7);
    cairo_line_to(cr, 6, 7);
    cairo_line_to(cr, 11, 2);
    cairo_line_to(cr, 11, 18);
    cairo_line_to(cr, 6, 13);
    cairo_line_to(cr, 2, 13);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.8);
    // Both waves span 45 degrees either side of level around the speaker's mouth at (11, 10); the
    // outer one reaches x = 20, inside the 24 wide picture.
    cairo_arc(cr, 11, 10, 5, -M_PI / 4, M_PI / 4);
    cairo_stroke(cr);
    cairo_arc(cr, 11, 10, 9, -M_PI / 4, M_PI / 4);
    cairo_stroke(cr);
  });
}

GdkPixbuf* SharedPlayPicture() {
  // Made on the first call. Callers get the same pointer with no reference added, so they must not
  // release one they did not take.
  static GdkPixbuf* picture = NewPlayPicture();
  return picture;
}
