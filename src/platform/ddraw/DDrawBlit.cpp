#include "DDrawBlit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kColourBits = 0x00FFFFFF;

// Written as a select rather than a branch so that the compiler can vectorise it.
void CopyKeyedRow(std::uint32_t* __restrict out, const std::uint32_t* __restrict in, int count,
                  std::uint32_t key) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = in[i];
    out[i] = ((p ^ key) & kColourBits) != 0 ? p : out[i];
  }
}

void CopyRows(TPixelImage& dest, const TRect& area, const TPixelImage& source, int offsetX,
              int offsetY, const std::uint32_t* key) {
  const int count = area.Width();
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(std::uint32_t);
  for (int y = area.Top; y < area.Bottom; ++y) {
    std::uint32_t* out = dest.Row(y) + area.Left;
    const std::uint32_t* in = source.Row(y + offsetY) + area.Left + offsetX;
    if (key)
      CopyKeyedRow(out, in, count, *key);
    else
      std::memcpy(out, in, bytes);
  }
}

// Where each destination column of a stretch reads its source column, and
// the same as runs of columns that read consecutive source columns: a
// stretch to a nearby size (400 to 408 columns) is a few long runs, copied
// whole; a shrink or a large enlargement is many short ones, read column by
// column.
struct TColumnMap {
  struct TRun {
    int Dest;    // from the area's left edge
    int Source;  // source column
    int Count;
  };
  std::vector<int> Columns;
  std::vector<TRun> Runs;

  TColumnMap(const TRect& destRect, const TRect& area, const TRect& sourceRect) {
    const std::int64_t dw = destRect.Width(), sw = sourceRect.Width();
    Columns.resize(static_cast<std::size_t>(area.Width()));
    for (int i = 0; i < area.Width(); ++i) {
      Columns[static_cast<std::size_t>(i)] = sourceRect.Left + static_cast<int>((area.Left + i - destRect.Left) * sw / dw);
      if (!Runs.empty() && Runs.back().Source + Runs.back().Count == Columns[static_cast<std::size_t>(i)])
        ++Runs.back().Count;
      else
        Runs.push_back({i, Columns[static_cast<std::size_t>(i)], 1});
    }
  }
  // Long runs are worth a copy each.
  bool CopiesRuns() const { return Runs.size() * 8 <= Columns.size(); }
};

void StretchRow(std::uint32_t* __restrict out, const std::uint32_t* __restrict in, const TColumnMap& map) {
  if (map.CopiesRuns()) {
    for (const TColumnMap::TRun& run : map.Runs)
      std::memcpy(out + run.Dest, in + run.Source, static_cast<std::size_t>(run.Count) * sizeof(std::uint32_t));
    return;
  }
  const std::size_t count = map.Columns.size();
  const int* columns = map.Columns.data();
  for (std::size_t i = 0; i < count; ++i) out[i] = in[columns[i]];
}

void StretchKeyedRow(std::uint32_t* __restrict out, const std::uint32_t* __restrict in, const TColumnMap& map,
                     std::uint32_t key) {
  const std::size_t count = map.Columns.size();
  const int* columns = map.Columns.data();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = in[columns[i]];
    out[i] = ((p ^ key) & kColourBits) != 0 ? p : out[i];
  }
}

void StretchRows(TPixelImage& dest, const TRect& destRect, const TRect& area,
                 const TPixelImage& source, const TRect& sourceRect, const std::uint32_t* key) {
  const std::int64_t dh = destRect.Height(), sh = sourceRect.Height();
  const TColumnMap map(destRect, area, sourceRect);
  const std::size_t rowBytes = map.Columns.size() * sizeof(std::uint32_t);
  int previousRow = -1;
  for (int y = area.Top; y < area.Bottom; ++y) {
    const int sy = sourceRect.Top + static_cast<int>((y - destRect.Top) * sh / dh);
    std::uint32_t* out = dest.Row(y) + area.Left;
    if (key)
      StretchKeyedRow(out, source.Row(sy), map, *key);
    else if (sy == previousRow)
      // An enlarged row repeats the one above it.
      std::memcpy(out, dest.Row(y - 1) + area.Left, rowBytes);
    else
      StretchRow(out, source.Row(sy), map);
    previousRow = sy;
  }
}

}  // namespace

bool RectEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

bool RectInside(const TRect& r, int width, int height) {
  return r.Left >= 0 && r.Top >= 0 && r.Left <= r.Right && r.Top <= r.Bottom && r.Right <= width &&
         r.Bottom <= height;
}

TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

void BlitPixels(TPixelImage& dest, const TRect& destRect, const TRect& area,
                const TPixelImage& source, const TRect& sourceRect, const std::uint32_t* key) {
  if (RectEmpty(area)) return;
  if (&dest == &source) {
    // Overlapping rectangles of one surface: read from a copy taken before,
    // so that the copies below never see source and destination overlap.
    const TPixelImage copy = source;
    BlitPixels(dest, destRect, area, copy, sourceRect, key);
    return;
  }
  if (destRect.Width() == sourceRect.Width() && destRect.Height() == sourceRect.Height())
    CopyRows(dest, area, source, sourceRect.Left - destRect.Left, sourceRect.Top - destRect.Top, key);
  else
    StretchRows(dest, destRect, area, source, sourceRect, key);
}
