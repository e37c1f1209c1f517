// For the programs that drive the game on a virtual X screen: the screen
// read back as RGB pixels, and keys and the close button sent to a window
// as the desktop would send them.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <set>
#include <vector>

// The whole screen as 0xRRGGBB pixels.
struct ScreenCapture {
  int width = 0, height = 0;
  std::vector<unsigned long> rgb;

  bool Take(Display* display) {
    Window root = DefaultRootWindow(display);
    width = DisplayWidth(display, DefaultScreen(display));
    height = DisplayHeight(display, DefaultScreen(display));
    XImage* image = XGetImage(display, root, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return false;
    rgb.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        unsigned long p = XGetPixel(image, x, y);
        rgb[y * width + x] = ((p & image->red_mask) >> Shift(image->red_mask)) << 16 |
                             ((p & image->green_mask) >> Shift(image->green_mask)) << 8 |
                             ((p & image->blue_mask) >> Shift(image->blue_mask));
      }
    }
    XDestroyImage(image);
    return true;
  }
  static int Shift(unsigned long mask) {
    int s = 0;
    while (mask && !((mask >> s) & 1)) ++s;
    return s;
  }
  // Pixels in the box within 60 of the colour in every channel.
  int Count(int left, int top, int right, int bottom, unsigned long colour) const {
    int n = 0;
    for (int y = top < 0 ? 0 : top; y < bottom && y < height; ++y) {
      for (int x = left < 0 ? 0 : left; x < right && x < width; ++x) {
        unsigned long c = rgb[y * width + x];
        bool near = true;
        for (int shift : {16, 8, 0}) {
          int a = static_cast<int>((c >> shift) & 255), b = static_cast<int>((colour >> shift) & 255);
          if (std::abs(a - b) >= 60) near = false;
        }
        n += near;
      }
    }
    return n;
  }
  int Colours() const { return static_cast<int>(std::set<unsigned long>(rgb.begin(), rgb.end()).size()); }
};

// A key going down (KeyPress) or up (KeyRelease) in the window, with the
// modifier state given (Mod1Mask for Alt).
inline void SendKeyEvent(Display* display, Window window, KeySym key, int type, unsigned state = 0) {
  if (!window) return;
  XEvent event{};
  event.xkey.type = type;
  event.xkey.display = display;
  event.xkey.window = window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.subwindow = None;
  event.xkey.time = CurrentTime;
  event.xkey.same_screen = True;
  event.xkey.state = state;
  event.xkey.keycode = XKeysymToKeycode(display, key);
  XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  XFlush(display);
}

// The window's close button: WM_DELETE_WINDOW, as a window manager sends it.
inline void SendCloseRequest(Display* display, Window window) {
  if (!window) return;
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
}
