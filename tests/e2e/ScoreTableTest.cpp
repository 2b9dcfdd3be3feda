// The main screen's score table as drawn, from the driver's screenshot.
#include <gtest/gtest.h>

#include <cstdlib>

#include "E2eSupport.h"

using e2e::TGameFolder;

namespace {

constexpr int TableLeft = 88, TableTop = 72, RowHeight = 20;

// How many pixels of exactly this colour lie in the rectangle of the shot.
int CountColor(const TPixelImage& shot, const TRect& r, TColor color) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += shot.At(x, y) == ColorToPixel(color);
  return n;
}

// A pixel of a JPEG picture: within a few steps of the colour it was made of.
bool Near(std::uint32_t pixel, TColor color) {
  const std::uint32_t want = ColorToPixel(color);
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 6) return false;
  return true;
}

}  // namespace

TEST(ScoreTable, RowsAreSortedByScoreAndDrawnInTheirPlayersColoursAtTheColumns) {
  TGameFolder folder;
  const TColor red = 0x0000FF, green = 0x008000, blue = 0xFF0000;
  // Stored out of order: scores 7, 3, 12.
  folder.Write("KIDKB.DAT", e2e::RosterBytes({{"ANI", 7, 70, 1, red}, {"BUDI", 3, 30, 2, green},
                                              {"CICI", 12, 120, 3, blue}}, 0));
  const auto run = folder.Run("type budi\nkey Enter\nstate\nshot MainF " + folder.File("main.png").string() + "\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  const auto& players = run.States.at(0)["roster"]["players"];
  EXPECT_EQ(players[0]["Name"].AsString(), "CICI");
  EXPECT_EQ(players[1]["Name"].AsString(), "ANI");
  EXPECT_EQ(players[2]["Name"].AsString(), "BUDI");
  EXPECT_EQ(run.States[0]["roster"]["Current"].AsInt(), 2);

  const TPixelImage shot = e2e::LoadShot(folder.File("main.png"));
  ASSERT_EQ(shot.Width, 400);
  ASSERT_EQ(shot.Height, 300);
  const TColor rowColors[] = {blue, red, green};
  // Each column's text starts at its offset from the row's left edge: the
  // stretch before it is free of the row's colour, the stretch after it holds it.
  const int columns[] = {4, 40, 85, 123};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const int top = TableTop + row * RowHeight;
    for (int c = 0; c < 4; ++c) {
      const int start = TableLeft + columns[c];
      const int gapStart = c == 0 ? TableLeft : start - 4;
      EXPECT_EQ(CountColor(shot, {gapStart, top, start, top + RowHeight}, rowColors[row]), 0) << "column " << c;
      EXPECT_GT(CountColor(shot, {start, top, start + 14, top + RowHeight}, rowColors[row]), 3) << "column " << c;
    }
    for (int other = 0; other < 3; ++other) {
      if (other == row) continue;
      EXPECT_EQ(CountColor(shot, {TableLeft, top, TableLeft + 233, top + RowHeight}, rowColors[other]), 0);
    }
  }
  // The background picture surrounds the table; below the last row the list
  // box keeps its own window colour.
  EXPECT_TRUE(Near(shot.At(10, 10), e2e::BedRoomColor));
  EXPECT_EQ(shot.At(TableLeft + 100, TableTop + 3 * RowHeight + 10), ColorToPixel(clWhite));
}
