// Drives the smoke test on an X display: starts the program, waits for its
// window and for the filled colour in the middle of the screen (black
// borders around the picture), closes the window as a desktop would, and
// expects the program to end with code 0.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "tests/smoke/x_game_input.h"
#include "tests/smoke/x_window_search.h"

namespace {

using Clock = std::chrono::steady_clock;

unsigned long RootPixel(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return ~0ul;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel;
}

// The pixel as 0xRRGGBB under the default visual's masks.
unsigned long Rgb(Display* display, unsigned long pixel) {
  Visual* visual = DefaultVisual(display, DefaultScreen(display));
  auto channel = [&](unsigned long mask) {
    if (mask == 0) return 0ul;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long value = (pixel & mask) >> shift, top = mask >> shift;
    return value * 255 / top;
  };
  return channel(visual->red_mask) << 16 | channel(visual->green_mask) << 8 | channel(visual->blue_mask);
}

bool Exited(pid_t child, int* status, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (waitpid(child, status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
    return 2;
  }
  // A window that goes while being looked at is no reason to stop.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  const pid_t child = fork();
  if (child == 0) {
    execl(argv[1], argv[1], static_cast<char*>(nullptr));
    _exit(127);
  }
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  const unsigned long wanted = 0x20C860;  // palette entry 7 of the program

  Window window = 0;
  unsigned long middle = 0;
  int status = 0;
  const auto end = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < end) {
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "the program ended early with status %d\n", status);
      XCloseDisplay(display);
      return 1;
    }
    if (window == 0) window = FindWindowNamed(display, DefaultRootWindow(display), "Nadir Blaze");
    middle = Rgb(display, RootPixel(display, width / 2, height / 2));
    if (window != 0 && middle == wanted) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  int failures = 0;
  if (window == 0) {
    std::fprintf(stderr, "no window captioned \"Nadir Blaze\" came up\n");
    ++failures;
  }
  if (middle != wanted) {
    std::fprintf(stderr, "the middle of the screen shows %06lx, not %06lx\n", middle, wanted);
    ++failures;
  }
  // The picture sits in the middle at the largest whole multiple, with a
  // black border where the screen is not a multiple of 640 x 480.
  const int scale = std::max(1, std::min(width / 640, height / 480));
  const int left = (width - 640 * scale) / 2, top = (height - 480 * scale) / 2;
  const unsigned long inCorner = Rgb(display, RootPixel(display, left + 2, top + 2));
  const unsigned long pastCorner = Rgb(display, RootPixel(display, left + 16 * scale + 1, top + 16 * scale + 1));
  if (inCorner != 0xF028A0 || pastCorner != wanted) {
    std::fprintf(stderr, "the picture's corner is not at (%d, %d): %06lx and %06lx there\n", left, top, inCorner,
                 pastCorner);
    ++failures;
  }
  if (left > 0 && top > 0) {
    const unsigned long border = Rgb(display, RootPixel(display, left - 1, top - 1));
    if (border != 0) {
      std::fprintf(stderr, "the border shows %06lx, not black\n", border);
      ++failures;
    }
  }
  // SDL may have made its window again for the renderer: look it up anew.
  window = FindWindowNamed(display, DefaultRootWindow(display), "Nadir Blaze");
  SendCloseRequest(display, window);
  if (!Exited(child, &status, 10)) {
    std::fprintf(stderr, "closing the window did not end the program\n");
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    return 1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the program ended with status %d\n", status);
    ++failures;
  }
  XCloseDisplay(display);
  return failures == 0 ? 0 : 1;
}
