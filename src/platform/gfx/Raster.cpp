/*
 * Turns lines and rounded rectangles into pixel writes on a paint area. Lines go pixel by pixel
 * through Put, shapes row by row through PutSpan. A shape's edges and radii are put in order when
 * it is made; painting then derives an inner shape by Inset and compares the two spans of each
 * row. Wide lines and shapes test pixel centres, at +0.5. Nothing is kept between calls.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Bresenham's algorithm with dy held negative, so one error term serves every direction. From (0,
// 0) to (3, 1) it paints (0, 0), (1, 0) and (2, 1); equal end points paint nothing.
void RasterThinLine(TPaintArea& area, int x0, int y0, int x1, int y1, std::uint32_t pixel) {
  const long long dx = std::llabs(static_cast<long long>(x1) - x0);
  const long long dy = -std::llabs(static_cast<long long>(y1) - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  long long err = dx + dy;
  long long x = x0, y = y0;
  while (x != x1 || y != y1) {
    area.Put(static_cast<int>(x), static_cast<int>(y), pixel);
    // Taken once before both tests, since the first changes err; a diagonal step passes both.
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void RasterWideLine(TPaintArea& area, int x0, int y0, int x1, int y1, int width, std::uint32_t pixel) {
  const double half = width / 2.0;
  // For a horizontal line at y = 5, width 3 covers rows 4 to 6 and width 2 covers rows 4 and 5.
  const double shift = (width % 2 != 0) ? 0.5 : 0.0;
  const double ax = x0 + shift, ay = y0 + shift, bx = x1 + shift, by = y1 + shift;
  const double vx = bx - ax, vy = by - ay;
  const double length2 = vx * vx + vy * vy;
  // Only the part of the bounding box inside the clip is visited.
  const TRect clip = area.Clip();
  const int left = std::max<int>(clip.Left, static_cast<int>(std::floor(std::min(ax, bx) - half)));
  const int right = std::min<int>(clip.Right, static_cast<int>(std::ceil(std::max(ax, bx) + half)) + 1);
  const int top = std::max<int>(clip.Top, static_cast<int>(std::floor(std::min(ay, by) - half)));
  const int bottom = std::min<int>(clip.Bottom, static_cast<int>(std::ceil(std::max(ay, by) + half)) + 1);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const double px = x + 0.5 - ax, py = y + 0.5 - ay;
      double t = length2 > 0 ? (px * vx + py * vy) / length2 : 0.0;
      // Keeps the nearest point on the segment, which rounds the ends; a segment of no length
      // becomes a disc.
      t = std::clamp(t, 0.0, 1.0);
      const double ex = px - t * vx, ey = py - t * vy;
      if (ex * ex + ey * ey < half * half) area.Put(x, y, pixel);
    }
  }
}

TRoundShape MakeRoundShape(int left, int top, int right, int bottom, int cornerW, int cornerH) {
  TRoundShape s;
  s.Left = std::min(left, right);
  s.Right = std::max(left, right);
  s.Top = std::min(top, bottom);
  s.Bottom = std::max(top, bottom);
  // Half the extent at most, so opposite corners never overlap: a corner width of 20 on a shape 10
  // wide gives a radius of 5.
  s.RadiusX = std::clamp(std::abs(cornerW) / 2.0, 0.0, (s.Right - s.Left) / 2.0);
  s.RadiusY = std::clamp(std::abs(cornerH) / 2.0, 0.0, (s.Bottom - s.Top) / 2.0);
  return s;
}

// Edges may cross when inset is large; they are not reordered, and Span then reports every row as
// empty.
TRoundShape TRoundShape::Inset(double inset) const {
  TRoundShape s = *this;
  s.Left += inset;
  s.Top += inset;
  s.Right -= inset;
  s.Bottom -= inset;
  s.RadiusX = std::max(0.0, RadiusX - inset);
  s.RadiusY = std::max(0.0, RadiusY - inset);
  return s;
}

bool TRoundShape::Span(int y, int& x0, int& x1) const {
  const double cy = y + 0.5;
  if (cy < Top || cy > Bottom || Right <= Left) return false;
  // How far the row's centre reaches into a corner band, 0 between the bands. It can be positive
  // only when RadiusY is, so the division below never meets zero.
  double dy = 0;
  if (cy < Top + RadiusY) dy = Top + RadiusY - cy;
  else if (cy > Bottom - RadiusY) dy = cy - (Bottom - RadiusY);
  double dx = RadiusX;
  if (dy > 0) {
    const double q = dy / RadiusY;
    if (q > 1) return false;
    dx = RadiusX * std::sqrt(1 - q * q);
  }
  // Row 0 of a 10 x 10 shape with radii 5 has dy = 4.5 and dx of about 2.18, so xl is about 2.82,
  // xr about 7.18, and columns 3 to 6 are inside.
  const double xl = Left + RadiusX - dx, xr = Right - RadiusX + dx;
  // Pixel x is inside when its centre x + 0.5 lies in [xl, xr).
  x0 = static_cast<int>(std::ceil(xl - 0.5));
  x1 = static_cast<int>(std::ceil(xr - 0.5));
  return x1 > x0;
}

bool TRoundShape::Straight(int y) const {
  const double cy = y + 0.5;
  return cy >= Top + RadiusY && cy <= Bottom - RadiusY;
}

namespace {

// The spans of a shape row by row, those of the straight rows worked out once.
class TShapeRows {
 public:
  explicit TShapeRows(const TRoundShape& shape) : Shape(shape) {}
  bool Span(int y, int& x0, int& x1) {
    if (!Shape.Straight(y)) return Shape.Span(y, x0, x1);
    if (!StraightKnown) {
      StraightHas = Shape.Span(y, StraightX0, StraightX1);
      StraightKnown = true;
    }
    x0 = StraightX0;
    x1 = StraightX1;
    return StraightHas;
  }

 private:
  // Held by reference, so the shape must outlive this object and stay unchanged once a straight
  // row is cached.
  const TRoundShape& Shape;
  bool StraightKnown = false;
  bool StraightHas = false;
  int StraightX0 = 0, StraightX1 = 0;
};

}  // namespace

void RasterRoundShape(TPaintArea& area, const TRoundShape& outer, int outlineWidth, std::uint32_t outline,
                      bool fillInside, std::uint32_t fill) {
  // With no outline the inner shape equals the outer, so the fill reaches the edge.
  const TRoundShape inner = outer.Inset(std::max(0, outlineWidth));
  TShapeRows outerRows(outer), innerRows(inner);
  const TRect clip = area.Clip();
  const int top = std::max<int>(clip.Top, static_cast<int>(std::floor(outer.Top)));
  const int bottom = std::min<int>(clip.Bottom, static_cast<int>(std::ceil(outer.Bottom)));
  for (int y = top; y < bottom; ++y) {
    int ox0 = 0, ox1 = 0;
    if (!outerRows.Span(y, ox0, ox1)) continue;
    int ix0 = 0, ix1 = 0;
    const bool hasInner = innerRows.Span(y, ix0, ix1);
    // Rows above or below the inner shape are outline across their whole span.
    if (!hasInner) {
      if (outlineWidth > 0) area.PutSpan(ox0, ox1, y, outline);
      continue;
    }
    if (outlineWidth > 0) {
      area.PutSpan(ox0, ix0, y, outline);
      area.PutSpan(ix1, ox1, y, outline);
    }
    if (fillInside) area.PutSpan(ix0, ix1, y, fill);
  }
}
