// The tests' side of the X server when they drive another process's
// windows as a user does: a display of their own, the process's windows
// found by caption, their state and client area, and real pointer and key
// input sent through the XTEST extension. A layout entry is turned into
// screen coordinates by on_screen.h.
#pragma once

#include <glib.h>

#include <string>
#include <vector>

#include "x_windows.h"

// clang-format off: the X headers stay last, their macros (None, Bool,
// Status) would hit names in the headers above
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

namespace x_windows {

// An area of the screen, or of a window's client area.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int CentreX() const { return x + width / 2; }
  int CentreY() const { return y + height / 2; }
};

class Screen {
 public:
  Screen() : display_(XOpenDisplay(nullptr)) {}
  ~Screen() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Null when there is no X display.
  Display* display() const { return display_; }

  // Whether the X server has the XTEST extension the input goes through.
  bool HasXTest() const {
    int event_base, error_base, major, minor;
    return XTestQueryExtension(display_, &event_base, &error_base, &major, &minor);
  }

  // The viewable window of process `pid` with this title (the window
  // manager puts a frame between it and the root), or 0.
  Window Find(const std::string& title, GPid pid) const {
    return TopLevels(display_).FindViewable(DefaultRootWindow(display_), title, pid, 2);
  }

  // Whether the window manager has the window maximised both ways.
  bool Maximised(Window window) const {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    int found = 0;
    if (XGetWindowProperty(display_, window, Atom_("_NET_WM_STATE"), 0, 64, False, XA_ATOM, &type,
                           &format, &items, &after, &data) == Success &&
        data != nullptr) {
      const Atom* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < items; ++i) {
        if (atoms[i] == Atom_("_NET_WM_STATE_MAXIMIZED_VERT") ||
            atoms[i] == Atom_("_NET_WM_STATE_MAXIMIZED_HORZ")) {
          ++found;
        }
      }
      XFree(data);
    }
    return found == 2;
  }

  // The window's client area in screen coordinates.
  Rect ClientArea(Window window) const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
  }

  // A left click at screen coordinates, the pointer moved there first.
  void Click(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
    g_usleep(50000);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
    g_usleep(150000);
  }

  // A key, with the modifier keys given held down around it.
  void Key(KeySym key, std::vector<KeySym> modifiers = {}) {
    for (KeySym modifier : modifiers) Press(modifier, true);
    Press(key, true);
    Press(key, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) Press(*it, false);
    XSync(display_, False);
    g_usleep(80000);
  }

  // Lower-case letters and digits only.
  void Type(const std::string& text) {
    for (char c : text) Key(XStringToKeysym(std::string(1, c).c_str()));
  }

 private:
  Atom Atom_(const char* name) const { return XInternAtom(display_, name, False); }

  void Press(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
  }

  Display* display_;
};

}  // namespace x_windows
