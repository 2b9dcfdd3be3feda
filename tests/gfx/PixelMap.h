#pragma once
// Small images written as rows of characters, for readable pixel checks.
#include <string>
#include <vector>

#include "Types.h"

// One character per pixel: each known colour has its letter, others are '?'.
struct TLegend {
  char Letter;
  std::uint32_t Pixel;
};

inline std::vector<std::string> PixelMap(const TPixelImage& image, const std::vector<TLegend>& legend) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.Height; ++y) {
    std::string row;
    for (int x = 0; x < image.Width; ++x) {
      char c = '?';
      for (const TLegend& l : legend)
        if (image.At(x, y) == l.Pixel) c = l.Letter;
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

// The smallest rectangle holding every pixel that differs from background;
// empty (all zero) when there is none.
inline TRect InkBounds(const TPixelImage& image, std::uint32_t background) {
  TRect r{image.Width, image.Height, 0, 0};
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      if (image.At(x, y) != background) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.Right == 0 ? TRect{} : r;
}
