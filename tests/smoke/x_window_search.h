// For the programs that drive the game on a virtual X screen: finds a
// window by its title anywhere under a given window.
#pragma once
#include <X11/Xlib.h>

#include <cstring>

inline Window FindWindowNamed(Display* display, Window under, const char* name) {
  char* title = nullptr;
  if (XFetchName(display, under, &title) && title) {
    const bool same = std::strcmp(title, name) == 0;
    XFree(title);
    if (same) return under;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, under, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = FindWindowNamed(display, children[i], name);
    if (children) XFree(children);
  }
  return found;
}
