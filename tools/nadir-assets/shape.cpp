// Design-grid drawing helpers.
#include "shape.h"

#include <cmath>

// The warp sees design units, so it need not know the scale; y is passed to it but never bent.
Point Shape::Map(Point p) const {
  double x = warpX ? warpX(p.x, p.y) : p.x;
  return Point{x * scale, p.y * scale};
}

void Shape::Poly(const std::vector<Point>& pts, const Paint& p) {
  Mask m(canvas.width, canvas.height);
  std::vector<Point> mapped;
  for (Point q : pts) mapped.push_back(Map(q));
  m.AddPolygon(mapped);
  PaintMask(canvas, m, p);
}

void Shape::SymPoly(const std::vector<Point>& leftHalf, const Paint& p) {
  std::vector<Point> pts = leftHalf;
  // Walks the left half backwards, so the right side runs from bottom to top and the outline
  // closes without crossing itself.
  for (int i = static_cast<int>(leftHalf.size()) - 1; i >= 0; --i) {
    Point q = leftHalf[i];
    pts.push_back(Point{designWidth - q.x, q.y});
  }
  Poly(pts, p);
}

void Shape::PairPoly(const std::vector<Point>& left, const Paint& p) {
  Poly(left, p);
  std::vector<Point> right;
  for (Point q : left) right.push_back(Point{designWidth - q.x, q.y});
  Poly(right, p);
}

void Shape::Ball(double cx, double cy, double rx, double ry, RampId ramp, int lo, int hi) {
  Point c = Map(Point{cx, cy});
  // Measures the half-width through the warp at the right edge: where x is squeezed by 0.66, an rx
  // of 1.9 becomes about 1.25.
  double wx = warpX ? std::fabs(warpX(cx + rx, cy) - warpX(cx, cy)) : rx;
  ShadedBall(canvas, c.x, c.y, wx * scale, ry * scale, ramp, lo, hi);
}

void Shape::Rect(double x, double y, double w, double h, const Paint& p) {
  Poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, p);
}

void Shape::Pixel(double x, double y, std::uint8_t colour) {
  Point q = Map(Point{x, y});
  canvas.FillRect(static_cast<int>(q.x), static_cast<int>(q.y), scale, scale, colour);
}

Canvas Shape::Finish() {
  // Call this after the last part, since the outline is applied to the canvas as it stands.
  Outline(canvas, OutlineColour());
  return canvas;
}
