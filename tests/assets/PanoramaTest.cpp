// The five panorama scenes form one seamless ring, and each door stands where
// the walk's table of places lets the child in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "DoorSpots.h"
#include "Picture.h"

using namespace assetgen;

namespace {

const std::filesystem::path kGame = NUMBRINA_GAME_DIR;

// Mean difference of the colour channels between column a of one picture
// and column b of another.
double ColumnStep(const TPixelImage& left, int a, const TPixelImage& right, int b) {
  long sum = 0;
  for (int y = 0; y < left.Height; ++y) {
    const std::uint32_t p = left.At(a, y), q = right.At(b, y);
    for (int shift : {0, 8, 16}) sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
  }
  return double(sum) / (3.0 * left.Height);
}

// The walk's table of places: picture number, offsets from and to (inclusive).
struct PlaceRow {
  int Current, From, To;
};
constexpr std::array<PlaceRow, 4> kPlaces{{{1, 0, 50}, {1, 140, 230}, {1, 350, 400}, {3, 50, 140}}};

int PlaceAt(int current, int offset) {
  for (std::size_t p = 0; p < kPlaces.size(); ++p)
    if (kPlaces[p].Current == current && offset >= kPlaces[p].From && offset <= kPlaces[p].To)
      return static_cast<int>(p);
  return -1;
}

}  // namespace

TEST(Panorama, ScenesJoinWithoutASeamAllRoundTheRing) {
  std::array<TPicture, kSceneCount> scenes;
  for (int i = 0; i < kSceneCount; ++i) scenes[i].LoadFromFile((kGame / kSceneFiles[i]).string());
  for (int i = 0; i < kSceneCount; ++i) {
    const TPixelImage& left = scenes[i].Image();
    const TPixelImage& right = scenes[(i + 1) % kSceneCount].Image();
    // The step across the join is no sharper than the picture right beside it.
    double nearby = 0;
    for (int k = 0; k < 10; ++k)
      nearby = std::max({nearby, ColumnStep(left, 389 + k, left, 390 + k), ColumnStep(right, k, right, k + 1)});
    EXPECT_LE(ColumnStep(left, kSceneWidth - 1, right, 0), 1.25 * nearby + 2.0)
        << kSceneFiles[i] << " to " << kSceneFiles[(i + 1) % kSceneCount];
  }
}

TEST(Panorama, ChildStandsOnADoorstepExactlyWhereTheWalkFindsAPlace) {
  // Every view the arrow keys reach: picture 0 to 4, offsets 0 to 400 in steps
  // of 10. A strip column can be seen from two views (offset 400 of one picture
  // is offset 0 of the next); the game may count one and not the other.
  std::map<int, std::set<int>> placesAtColumn;
  for (int current = 0; current < kSceneCount; ++current)
    for (int offset = 0; offset <= kSceneWidth; offset += 10) {
      const int middle = (current * kSceneWidth + offset + kChildMiddle) % kStripWidth;
      placesAtColumn[middle].insert(PlaceAt(current, offset));
    }
  for (const auto& [column, places] : placesAtColumn) {
    int doorstep = -1;
    for (std::size_t d = 0; d < kDoorSpots.size(); ++d)
      if (column > kDoorSpots[d].Left && column < kDoorSpots[d].Right) doorstep = static_cast<int>(d);
    for (std::size_t d = 0; d < kDoorSpots.size(); ++d) {
      if (places.count(static_cast<int>(d))) {
        EXPECT_TRUE(column >= kDoorSpots[d].Left && column <= kDoorSpots[d].Right)
            << "the game lets the child in at door " << d << " from strip column " << column;
      }
    }
    if (places == std::set<int>{-1}) {
      EXPECT_EQ(doorstep, -1) << "strip column " << column << " is no place, yet on doorstep " << doorstep;
    }
  }
}
