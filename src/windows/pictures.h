// The program's own pictures: window icons A and B and the play button's
// speaker. Each call returns a new reference.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

GdkPixbuf* NewIconA();  // the reader and recording windows
GdkPixbuf* NewIconB();  // the search and help windows
GdkPixbuf* NewPlayPicture();
// One speaker picture for every play button, kept for the whole run.
GdkPixbuf* SharedPlayPicture();
