// Part-by-part drawing of designed objects: polygons and balls given in a
// design grid, scaled onto the canvas, each painted with a ramp, so that
// ships and enemies share one way of being drawn.
#pragma once
#include <functional>
#include <vector>

#include "canvas.h"

class Shape {
 public:
  // A design grid of size (w, h) units drawn at scale pixels a unit.
  Shape(int w, int h, int scale) : canvas(w * scale, h * scale), scale(scale), designWidth(w) {}

  Canvas canvas;
  int scale;
  int designWidth;
  // Bends design x before scaling (banking ships foreshorten a wing).
  std::function<double(double x, double y)> warpX;

  void Poly(const std::vector<Point>& pts, const Paint& p);
  // The polygon plus its mirror image about the design's vertical centre;
  // pts describe the left half from top to bottom, ending on the centre line.
  void SymPoly(const std::vector<Point>& leftHalf, const Paint& p);
  // A left-side polygon and its mirror, as two separate parts.
  void PairPoly(const std::vector<Point>& left, const Paint& p);
  void Ball(double cx, double cy, double rx, double ry, RampId ramp, int lo, int hi);
  void Rect(double x, double y, double w, double h, const Paint& p);
  void Pixel(double x, double y, std::uint8_t colour);
  // Finishes the picture with the common outline.
  Canvas Finish();

 private:
  Point Map(Point p) const;
};
