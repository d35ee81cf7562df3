// Pictures drawn by the program itself (window icons, the play button).
#pragma once

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <functional>

namespace toolkit {

// A new pixbuf of the given size, drawn by `draw` on a transparent canvas.
// The caller owns the reference.
GdkPixbuf* DrawPicture(int width, int height, const std::function<void(cairo_t*)>& draw);

}  // namespace toolkit
