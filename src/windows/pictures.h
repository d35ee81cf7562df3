// The program's own pictures: the two window icons and the play button's
// speaker. Each New call returns a new reference.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

// A green open book under a crescent: the reader and recording windows.
GdkPixbuf* NewGreenBookIcon();
// A blue open book under a magnifying glass: the search and help windows.
GdkPixbuf* NewBookWithLensIcon();
GdkPixbuf* NewPlayPicture();
// One speaker picture for every play button, kept for the whole run.
GdkPixbuf* SharedPlayPicture();
