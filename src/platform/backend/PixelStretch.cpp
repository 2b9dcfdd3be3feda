#include "PixelStretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The source index under the centre of destination index i of n, for a
// source of m: floor((i + 1/2) * m / n).
int SourceIndex(int i, int n, int m) {
  return static_cast<int>((static_cast<std::int64_t>(2 * i + 1) * m) / (2 * static_cast<std::int64_t>(n)));
}

void StretchRow(const std::uint32_t* source, int sourceWidth, std::uint32_t* dst, int dstWidth,
                const std::vector<int>& columns) {
  if (dstWidth % sourceWidth == 0) {
    // A whole factor: each source pixel repeated, no column map needed.
    const int factor = dstWidth / sourceWidth;
    if (factor == 1) {
      std::memcpy(dst, source, static_cast<std::size_t>(dstWidth) * sizeof *dst);
      return;
    }
    for (int x = 0; x < sourceWidth; ++x, dst += factor) std::fill_n(dst, factor, source[x]);
    return;
  }
  for (int x = 0; x < dstWidth; ++x) dst[x] = source[columns[static_cast<std::size_t>(x)]];
}

}  // namespace

void StretchNearest(const TPixelImage& source, std::uint32_t* dst, int dstWidth, int dstHeight,
                    std::size_t dstPitch) {
  if (source.Width <= 0 || source.Height <= 0 || dstWidth <= 0 || dstHeight <= 0) return;
  std::vector<int> columns;
  if (dstWidth % source.Width != 0) {
    columns.resize(static_cast<std::size_t>(dstWidth));
    for (int x = 0; x < dstWidth; ++x) columns[static_cast<std::size_t>(x)] = SourceIndex(x, dstWidth, source.Width);
  }
  int madeFrom = -1;  // the source row the previous destination row was made from
  for (int y = 0; y < dstHeight; ++y) {
    std::uint32_t* row = dst + static_cast<std::size_t>(y) * dstPitch;
    const int from = SourceIndex(y, dstHeight, source.Height);
    if (from == madeFrom) {
      // The same source row again: copy the row just made.
      std::memcpy(row, row - dstPitch, static_cast<std::size_t>(dstWidth) * sizeof *row);
    } else {
      StretchRow(source.Row(from), source.Width, row, dstWidth, columns);
      madeFrom = from;
    }
  }
}
