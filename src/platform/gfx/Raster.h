#pragma once
// Rasterising of the canvas's lines and shapes onto a paint area.
#include <cstdint>

#include "PaintArea.h"

// A one-pixel line from (x0, y0) towards (x1, y1), leaving out the end point.
void RasterThinLine(TPaintArea& area, int x0, int y0, int x1, int y1, std::uint32_t pixel);

// A line of the given width with round ends: every pixel whose centre lies
// closer than width / 2 to the segment. An odd width centres the line on the
// pixels of the end points, an even one on their top-left corners.
void RasterWideLine(TPaintArea& area, int x0, int y0, int x1, int y1, int width, std::uint32_t pixel);

// A rectangle from left, top to right, bottom (exclusive) with corners rounded
// by ellipses of cornerW x cornerH pixels (0 for square corners).
struct TRoundShape {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  double RadiusX = 0, RadiusY = 0;

  // The shape shrunk by inset pixels on every side.
  TRoundShape Inset(double inset) const;
  // Columns x0 <= x < x1 of row y whose pixel centres lie inside; false
  // when the row holds none.
  bool Span(int y, int& x0, int& x1) const;
  // True when row y lies between the corners, where every row has the same span.
  bool Straight(int y) const;
};
TRoundShape MakeRoundShape(int left, int top, int right, int bottom, int cornerW, int cornerH);

// Paints outer minus inner (when outlineWidth > 0) in outline, and inner in
// fill unless fillInside is false.
void RasterRoundShape(TPaintArea& area, const TRoundShape& outer, int outlineWidth, std::uint32_t outline,
                      bool fillInside, std::uint32_t fill);
