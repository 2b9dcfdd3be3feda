#pragma once
// The pixels a canvas may paint: the image of a device context seen through
// its origin and clip. Every drawing routine writes through it, so nothing
// is ever written outside the image or the clip.
#include <cstdint>

#include "Types.h"

class TPaintArea {
 public:
  // An area with no image paints nothing.
  explicit TPaintArea(HDC dc);

  bool Valid() const { return Image != nullptr; }
  // The clip in canvas coordinates.
  TRect Clip() const;

  bool Contains(int x, int y) const;
  std::uint32_t Get(int x, int y) const;  // caller checks Contains
  void Put(int x, int y, std::uint32_t pixel);
  // Pixels x0 <= x < x1 of row y.
  void PutSpan(int x0, int x1, int y, std::uint32_t pixel);
  void FillRect(int left, int top, int right, int bottom, std::uint32_t pixel);
  // Writes count pixels of row y from x on.
  void PutRow(int x, int y, const std::uint32_t* pixels, int count);
  // Mixes pixel over the existing one by coverage 0..255.
  void Blend(int x, int y, std::uint32_t pixel, std::uint8_t coverage);
  // Blends pixel over count pixels of row y from x on, by coverage[i] each.
  void BlendSpan(int x, int y, const std::uint8_t* coverage, int count, std::uint32_t pixel);

 private:
  // The part of a run of count pixels of row y from x on that lies inside
  // the clip: where it starts in the image and how far into the run.
  struct TClippedRun {
    std::uint32_t* Pixels = nullptr;
    long long Skip = 0;   // pixels of the run left of the clip
    long long Count = 0;  // 0 when nothing of the run is inside
  };
  TClippedRun ClipRun(int x, int y, int count) const;

  TPixelImage* Image = nullptr;
  int OriginX = 0;
  int OriginY = 0;
  // Clip in image coordinates, inside the image.
  int ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
};
