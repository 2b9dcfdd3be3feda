#include "PaintArea.h"

#include <algorithm>

TPaintArea::TPaintArea(HDC dc) {
  if (dc == nullptr || dc->Target == nullptr) return;
  Image = dc->Target;
  OriginX = dc->Origin.X;
  OriginY = dc->Origin.Y;
  ClipLeft = 0;
  ClipTop = 0;
  ClipRight = Image->Width;
  ClipBottom = Image->Height;
  if (dc->HasClip) {
    ClipLeft = std::max(ClipLeft, dc->Clip.Left);
    ClipTop = std::max(ClipTop, dc->Clip.Top);
    ClipRight = std::min(ClipRight, dc->Clip.Right);
    ClipBottom = std::min(ClipBottom, dc->Clip.Bottom);
  }
  if (ClipRight < ClipLeft) ClipRight = ClipLeft;
  if (ClipBottom < ClipTop) ClipBottom = ClipTop;
}

TRect TPaintArea::Clip() const {
  if (!Valid()) return TRect{};
  return TRect{ClipLeft - OriginX, ClipTop - OriginY, ClipRight - OriginX, ClipBottom - OriginY};
}

bool TPaintArea::Contains(int x, int y) const {
  if (!Valid()) return false;
  const long long ix = static_cast<long long>(x) + OriginX;
  const long long iy = static_cast<long long>(y) + OriginY;
  return ix >= ClipLeft && ix < ClipRight && iy >= ClipTop && iy < ClipBottom;
}

std::uint32_t TPaintArea::Get(int x, int y) const { return Image->At(x + OriginX, y + OriginY); }

void TPaintArea::Put(int x, int y, std::uint32_t pixel) {
  if (Contains(x, y)) Image->At(x + OriginX, y + OriginY) = pixel;
}

void TPaintArea::PutSpan(int x0, int x1, int y, std::uint32_t pixel) { FillRect(x0, y, x1, y + 1, pixel); }

void TPaintArea::FillRect(int left, int top, int right, int bottom, std::uint32_t pixel) {
  if (!Valid()) return;
  const long long l = std::max<long long>(static_cast<long long>(left) + OriginX, ClipLeft);
  const long long t = std::max<long long>(static_cast<long long>(top) + OriginY, ClipTop);
  const long long r = std::min<long long>(static_cast<long long>(right) + OriginX, ClipRight);
  const long long b = std::min<long long>(static_cast<long long>(bottom) + OriginY, ClipBottom);
  for (long long y = t; y < b; ++y) {
    std::uint32_t* row = Image->Row(static_cast<int>(y));
    std::fill(row + l, row + std::max(l, r), pixel);
  }
}

namespace {

std::uint32_t Mix(std::uint32_t pixel, std::uint32_t dst, std::uint32_t coverage) {
  if (coverage == 255) return pixel;
  const std::uint32_t inverse = 255 - coverage;
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t s = (pixel >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    result |= ((s * coverage + d * inverse + 127) / 255) << shift;
  }
  return result;
}

}  // namespace

void TPaintArea::Blend(int x, int y, std::uint32_t pixel, std::uint8_t coverage) {
  if (coverage == 0 || !Contains(x, y)) return;
  std::uint32_t& dst = Image->At(x + OriginX, y + OriginY);
  dst = Mix(pixel, dst, coverage);
}

void TPaintArea::BlendSpan(int x, int y, const std::uint8_t* coverage, int count, std::uint32_t pixel) {
  if (!Valid()) return;
  const long long iy = static_cast<long long>(y) + OriginY;
  if (iy < ClipTop || iy >= ClipBottom) return;
  const long long ix = static_cast<long long>(x) + OriginX;
  const long long first = std::max<long long>(ix, ClipLeft);
  const long long last = std::min<long long>(ix + count, ClipRight);
  std::uint32_t* row = Image->Row(static_cast<int>(iy));
  for (long long i = first; i < last; ++i) {
    const std::uint8_t c = coverage[i - ix];
    if (c != 0) row[i] = Mix(pixel, row[i], c);
  }
}
