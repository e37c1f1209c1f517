// Pictures in the making: a grid of palette indices (0 transparent) and the
// drawing primitives every picture family shares: shapes filled into masks,
// masks painted with bevelled ramp shading, outlines, text in the builder's
// own pixel font. Keeping all art on these few tools keeps its style one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

struct Point {
  double x;
  double y;
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h, std::uint8_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top first

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint8_t Get(int x, int y) const { return Inside(x, y) ? pixels[static_cast<size_t>(y) * width + x] : 0; }
  void Set(int x, int y, std::uint8_t c) {
    if (Inside(x, y)) pixels[static_cast<size_t>(y) * width + x] = c;
  }
  // Wraps y around the height: for pictures that tile vertically.
  void SetWrapY(int x, int y, std::uint8_t c) {
    y %= height;
    if (y < 0) y += height;
    Set(x, y, c);
  }
  void FillRect(int x, int y, int w, int h, std::uint8_t c);
  // Copies src at (x, y); keyed copies skip index 0.
  void Blit(const Canvas& src, int x, int y, bool keyed = true);
  Canvas MirroredX() const;
};

// A coverage mask: 1 where a shape is.
class Mask {
 public:
  Mask(int w, int h) : width(w), height(h), bits(static_cast<size_t>(w) * h, 0) {}
  int width;
  int height;
  std::vector<std::uint8_t> bits;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && bits[static_cast<size_t>(y) * width + x]; }
  void Put(int x, int y, bool on = true) {
    if (x >= 0 && y >= 0 && x < width && y < height) bits[static_cast<size_t>(y) * width + x] = on ? 1 : 0;
  }
  void AddPolygon(const std::vector<Point>& pts);
  void AddEllipse(double cx, double cy, double rx, double ry);
  void AddRect(int x, int y, int w, int h);
  void Subtract(const Mask& other);
  int Count() const;
};

// How a mask is painted: base shade of the ramp, bevel strength at the lit
// (upper-left) and the shaded (lower-right) edges, and a vertical gradient
// in shades from top to bottom.
struct Paint {
  RampId ramp;
  int base;
  int light = 2;
  int dark = 2;
  double gradient = 0.0;
};

void PaintMask(Canvas& c, const Mask& m, const Paint& p);
// A ball lit from the upper left, shades lo to hi of a ramp.
void ShadedBall(Canvas& c, double cx, double cy, double rx, double ry, RampId ramp, int lo, int hi);
// Flat colour of a mask.
void FillMask(Canvas& c, const Mask& m, std::uint8_t colour);
void DrawLine(Canvas& c, int x0, int y0, int x1, int y1, std::uint8_t colour);
// One-pixel outline round every opaque region (4-neighbours), in colour.
void Outline(Canvas& c, std::uint8_t colour);
// Ordered 4x4 dither threshold at a pixel, 0 to 1.
double Dither(int x, int y);

// The builder's pixel font: 5 x 7 capitals, digits and a little punctuation.
int TextWidth(const std::string& text, int scale = 1);
void DrawText(Canvas& c, int x, int y, const std::string& text, std::uint8_t colour, int scale = 1);
// The glyph bits (row r, column k) of a character; false for unknown ones.
bool GlyphBit(char ch, int row, int column);

// Deterministic pseudo-random numbers for the art (no library distributions,
// whose results differ between implementations).
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state(seed ? seed : 1u) {}
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  double Unit() { return (Next() & 0xFFFFFF) / 16777216.0; }
  double Range(double a, double b) { return a + (b - a) * Unit(); }

 private:
  std::uint32_t state;
};
