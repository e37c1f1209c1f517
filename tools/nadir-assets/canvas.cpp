// Drawing primitives shared by every picture family.
#include "canvas.h"

#include <algorithm>
#include <cmath>

// Turns shapes, balls, lines and text into palette indices on a Canvas. Shapes are first gathered
// as coverage bits in a Mask, which PaintMask shades with a bevel or FillMask colours flat; balls,
// lines and text go straight to the canvas. Writes pass through Canvas::Set or Mask::Put, which
// drop coordinates outside the grid, so drawing may hang over an edge without clipping here. Index
// 0 means transparent throughout, and Outline finds its edges by it, so shapes must be drawn
// before they are outlined.
void Canvas::FillRect(int x, int y, int w, int h, std::uint8_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

// An unkeyed copy also writes the zeros, erasing what lay beneath. DrawExplosion crops with it: a
// target half the size keeps just the top left quarter. Passing the canvas itself as src would
// read pixels already overwritten.
void Canvas::Blit(const Canvas& src, int x, int y, bool keyed) {
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i) {
      std::uint8_t v = src.Get(i, j);
      if (!keyed || v != 0) Set(x + i, y + j, v);
    }
}

Canvas Canvas::MirroredX() const {
  Canvas out(width, height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) out.Set(width - 1 - i, j, Get(i, j));
  return out;
}

// Scanline fill at pixel centres, even-odd rule.
void Mask::AddPolygon(const std::vector<Point>& pts) {
  size_t n = pts.size();
  if (n < 3) return;
  for (int y = 0; y < height; ++y) {
    // Rows are sampled at their centre, so a shape lying wholly between two centres leaves no
    // pixels.
    double sy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < n; ++i) {
      Point a = pts[i];
      Point b = pts[(i + 1) % n];
      // One end counts as on the line and the other does not, so a vertex exactly at sy is counted
      // once where the outline passes through it, and twice or not at all at a tip. Horizontal
      // edges fail both tests, which keeps the division below from being by zero.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
        xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up as entry and exit; overlapping parts of one polygon therefore
    // cancel out into holes.
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Picks the pixels whose centres lie between the crossings: 2.3 to 5.2 gives x0 = 2 and x1 =
      // 4. A span holding no centre, such as 2.6 to 3.4, gives 3 and 2, and the loop draws
      // nothing.
      int x0 = static_cast<int>(std::ceil(xs[k] - 0.5));
      int x1 = static_cast<int>(std::floor(xs[k + 1] - 0.5));
      for (int x = x0; x <= x1; ++x) Put(x, y);
    }
  }
}

void Mask::AddEllipse(double cx, double cy, double rx, double ry) {
  // The radii are divisors below, so a flat ellipse adds nothing.
  if (rx <= 0 || ry <= 0) return;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double dx = (x + 0.5 - cx) / rx;
      double dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) Put(x, y);
    }
}

void Mask::AddRect(int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Put(i, j);
}

// Both masks are aligned at their top left corners. Where other is smaller, At reads 0 beyond its
// edge and the bits here stay.
void Mask::Subtract(const Mask& other) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (other.At(x, y)) Put(x, y, false);
}

int Mask::Count() const {
  int n = 0;
  // Put stores only 0 or 1, so the sum is the number of covered pixels.
  for (std::uint8_t b : bits) n += b;
  return n;
}

double Dither(int x, int y) {
  static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Results run from 0.03125 to 0.96875, so flooring shade plus threshold leaves whole shades
  // alone and mixes fractional ones: 5.25 becomes 6 on 4 of every 16 pixels and 5 on the rest.
  return (bayer[y & 3][x & 3] + 0.5) / 16.0;
}

void PaintMask(Canvas& c, const Mask& m, const Paint& p) {
  // These starting values lose to the first covered row; bottom staying at -1 marks an empty mask.
  int top = m.height, bottom = -1;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.At(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (bottom < 0) return;
  // At least 1, since a mask one row high would otherwise divide by zero.
  double span = std::max(1, bottom - top);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      if (!m.At(x, y)) continue;
      // The gradient is centred on base: with base 7 and gradient 2 the top row gets 8 and the
      // bottom row 6.
      double s = p.base + p.gradient * (0.5 - (y - top) / span);
      // The lit edge is tested first, so a stroke one pixel wide is lightened, not darkened.
      // Neighbours beyond the mask's grid read as uncovered, so a shape touching the border is
      // bevelled there too.
      if (!m.At(x - 1, y) || !m.At(x, y - 1)) {
        s += p.light;
      } else if (!m.At(x + 1, y) || !m.At(x, y + 1)) {
        s -= p.dark;
      } else if (!m.At(x - 1, y - 1)) {
        // All four direct neighbours are covered here and just the diagonal is open: an inner
        // corner, given half strength so the bevel joins up round it.
        s += p.light * 0.5;
      } else if (!m.At(x + 1, y + 1)) {
        s -= p.dark * 0.5;
      }
      int shade = static_cast<int>(std::floor(s + Dither(x, y)));
      c.Set(x, y, Shade(p.ramp, shade));
    }
}

void ShadedBall(Canvas& c, double cx, double cy, double rx, double ry, RampId ramp, int lo, int hi) {
  // Direction to the light, very nearly of length 1, so the dot product below stays at about 1 or
  // less. y grows downwards, hence the negative ly for light from above.
  const double lx = -0.45, ly = -0.6, lz = 0.66;
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      double dx = (x + 0.5 - cx) / rx;
      double dy = (y + 0.5 - cy) / ry;
      double d2 = dx * dx + dy * dy;
      if (d2 > 1.0) continue;
      // Height of the unit sphere over this pixel; dx, dy and dz together form the surface normal.
      double dz = std::sqrt(1.0 - d2);
      // Parts facing away are held at 0 and get shade lo. A negative value would also make the
      // fractional power below NaN.
      double light = std::max(0.0, dx * lx + dy * ly + dz * lz);
      // Pulls the middle tones down: 0.5 becomes about 0.41, while 0 and 1 stay put.
      light = std::pow(light, 1.3);
      double s = lo + (hi - lo) * light;
      c.Set(x, y, Shade(ramp, static_cast<int>(std::floor(s + Dither(x, y)))));
    }
}

void FillMask(Canvas& c, const Mask& m, std::uint8_t colour) {
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.At(x, y)) c.Set(x, y, colour);
}

void DrawLine(Canvas& c, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Bresenham's running error, with dx kept positive and dy negative so one loop serves all
  // directions. From (0, 0) to (3, 1) it starts at 2 and visits (0, 0), (1, 0), (2, 1), (3, 1).
  int err = dx + dy;
  for (;;) {
    c.Set(x0, y0, colour);
    // Tested after drawing, so both ends are painted and a line of zero length still gives one
    // pixel.
    if (x0 == x1 && y0 == y1) break;
    // Taken once before either step: both tests must see the same error, and when both pass the
    // line moves diagonally.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Outline(Canvas& c, std::uint8_t colour) {
  // Neighbours are read from this copy; reading c itself would take fresh outline pixels for
  // picture and smear the colour right and down.
  Canvas src = c;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) {
      // Opaque pixels are never overwritten, so a shape touching the canvas border gets no outline
      // on that side; leave a pixel of margin.
      if (src.Get(x, y) != 0) continue;
      if (src.Get(x - 1, y) || src.Get(x + 1, y) || src.Get(x, y - 1) || src.Get(x, y + 1)) c.Set(x, y, colour);
    }
}

namespace {

struct Glyph {
  char ch;
  const char* rows[7];
};

// Our own 5 x 7 letterforms.
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'*', {".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", "....."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
};

}  // namespace

bool GlyphBit(char ch, int row, int column) {
  // The table holds capitals only, so lower case is folded onto them.
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  // Must come before the lookup, which indexes the row strings directly.
  if (row < 0 || row >= 7 || column < 0 || column >= 5) return false;
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) return g.rows[row][column] == '#';
  return false;
}

int TextWidth(const std::string& text, int scale) {
  if (text.empty()) return 0;
  // Each character takes 5 columns plus a blank one, and the last blank is dropped: "AB" at scale
  // 2 is 2 * 6 * 2 - 2 = 22 pixels.
  return static_cast<int>(text.size()) * 6 * scale - scale;
}

// Characters without a glyph, the space among them, draw nothing but still advance 6 * scale. Only
// set bits are painted, so the background shows through; DrawBox relies on this to lay one
// question mark over another.
void DrawText(Canvas& c, int x, int y, const std::string& text, std::uint8_t colour, int scale) {
  for (size_t i = 0; i < text.size(); ++i)
    for (int r = 0; r < 7; ++r)
      for (int k = 0; k < 5; ++k)
        if (GlyphBit(text[i], r, k)) c.FillRect(x + static_cast<int>(i) * 6 * scale + k * scale, y + r * scale, scale, scale, colour);
}
