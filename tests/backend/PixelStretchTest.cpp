// Enlarging a window's pixels for the screen: whole factors make exact
// squares, other sizes take the pixel under each centre, and nothing is
// written past a row's width.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PixelStretch.h"

namespace {

struct TStretchCase {
  int SourceWidth, SourceHeight, Width, Height, Pitch;
};

TEST(PixelStretchTest, EveryDestinationPixelIsTheSourcePixelUnderItsCentre) {
  constexpr std::uint32_t Untouched = 0xDEADBEEF;
  for (const TStretchCase& c : std::vector<TStretchCase>{
           {4, 3, 4, 3, 4},      // factor 1
           {4, 3, 8, 6, 8},      // factor 2
           {5, 2, 15, 6, 17},    // factor 3, rows wider than the picture
           {400, 317, 800, 634, 800},
           {4, 3, 10, 7, 10},    // no whole factor (a window manager's size)
           {6, 4, 3, 2, 3},      // smaller
       }) {
    TPixelImage source(c.SourceWidth, c.SourceHeight);
    for (int y = 0; y < c.SourceHeight; ++y)
      for (int x = 0; x < c.SourceWidth; ++x) source.At(x, y) = static_cast<std::uint32_t>(y * 1000 + x);
    std::vector<std::uint32_t> dst(static_cast<std::size_t>(c.Pitch) * c.Height, Untouched);
    StretchNearest(source, dst.data(), c.Width, c.Height, static_cast<std::size_t>(c.Pitch));
    int wrong = 0;
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Pitch; ++x) {
        const std::uint32_t got = dst[static_cast<std::size_t>(y) * c.Pitch + x];
        const int sx = static_cast<int>(std::floor((x + 0.5) * c.SourceWidth / c.Width));
        const int sy = static_cast<int>(std::floor((y + 0.5) * c.SourceHeight / c.Height));
        const std::uint32_t want = x < c.Width ? source.At(sx, sy) : Untouched;
        if (got != want && wrong++ < 3)
          ADD_FAILURE() << c.SourceWidth << "x" << c.SourceHeight << " -> " << c.Width << "x" << c.Height << " at ("
                        << x << ", " << y << "): " << got << " instead of " << want;
      }
  }
}

TEST(PixelStretchTest, AnEmptyPictureDrawsNothing) {
  std::vector<std::uint32_t> dst(4, 7);
  StretchNearest(TPixelImage(), dst.data(), 2, 2, 2);
  StretchNearest(TPixelImage(2, 2, 1), dst.data(), 0, 2, 2);
  EXPECT_EQ(dst, (std::vector<std::uint32_t>(4, 7)));
}

}  // namespace
