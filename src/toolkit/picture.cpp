/*
 * Runs a caller's drawing function on an in-memory cairo surface and copies the result, pixel by
 * pixel, into a new pixbuf that outlives the surface.
 */
#include "toolkit/picture.h"

namespace toolkit {

GdkPixbuf* DrawPicture(int width, int height, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_destroy(cr);
  // Completes any pending drawing, so that the bytes read directly below are up to date.
  cairo_surface_flush(surface);

  // Cairo keeps premultiplied native-endian ARGB; a pixbuf wants plain RGBA.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
  const unsigned char* source = cairo_image_surface_get_data(surface);
  const int source_stride = cairo_image_surface_get_stride(surface);
  unsigned char* target = gdk_pixbuf_get_pixels(pixbuf);
  const int target_stride = gdk_pixbuf_get_rowstride(pixbuf);
  // Each side is walked by its own stride, as rows may be padded.
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const guint32*>(source + y * source_stride);
    unsigned char* out = target + y * target_stride;
    for (int x = 0; x < width; ++x) {
      const guint32 pixel = in[x];
      const unsigned alpha = pixel >> 24;
      auto unpremultiply = [alpha](unsigned value) -> unsigned char {
        // Adding alpha / 2 rounds to nearest: a stored 64 under alpha 128 gives (16320 + 64) / 128
        // = 128. Alpha 0 must not reach the division.
        return static_cast<unsigned char>(alpha == 0 ? 0 : (value * 255 + alpha / 2) / alpha);
      };
      out[4 * x + 0] = unpremultiply((pixel >> 16) & 0xff);
      out[4 * x + 1] = unpremultiply((pixel >> 8) & 0xff);
      out[4 * x + 2] = unpremultiply(pixel & 0xff);
      out[4 * x + 3] = static_cast<unsigned char>(alpha);
    }
  }
  cairo_surface_destroy(surface);
  return pixbuf;
}

}  // namespace toolkit
