/*
 * Checks drawing pixel by pixel on small in-memory images, with no window involved. Most tests
 * draw through a TCanvas on a TSheet, turn the image into rows of characters and compare these
 * with a picture of the expected result, so a failure shows the shape that came out. The two
 * blending tests at the end go below the canvas to TPaintArea: they draw the same coverage as a
 * span in row 0 and pixel by pixel in row 1, and the rows must match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics.h"
#include "PaintArea.h"
#include "Picture.h"
#include "PixelMap.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;    // RGB(255, 0, 0) as a pixel
constexpr std::uint32_t kGreen = 0x00FF00;

// A white image of the given size with a canvas on it: black pen, red brush.
struct TSheet {
  // Dc.Target holds the address of this sheet's own Image, so a sheet has to stay where it was
  // built while its canvas is in use.
  TPixelImage Image;
  TDeviceContext Dc;
  TCanvas Canvas;
  TSheet(int w, int h) : Image(w, h, kWhite), Canvas(&Dc) {
    Dc.Target = &Image;
    Canvas.Brush.Color = RGB(255, 0, 0);
  }
  std::vector<std::string> Map() const {
    return PixelMap(Image, {{'.', kWhite}, {'#', kBlack}, {'o', kRed}, {'g', kGreen}});
  }
};

using TRows = std::vector<std::string>;

TEST(Canvas, NewCanvasHasThePlatformDefaults) {
  TCanvas canvas;
  EXPECT_EQ(canvas.Font.Name, "MS Sans Serif");
  EXPECT_EQ(canvas.Font.Size, 8);
  EXPECT_EQ(canvas.Font.Style, TFontStyles{});
  EXPECT_EQ(canvas.Font.Color, clWindowText);
  EXPECT_EQ(canvas.Brush.Style, bsSolid);
  EXPECT_EQ(canvas.Brush.Color, clWhite);
  EXPECT_EQ(canvas.Pen.Color, clBlack);
  EXPECT_EQ(canvas.Pen.Width, 1);
  EXPECT_EQ(canvas.Handle(), nullptr);
}

TEST(Canvas, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  TSheet solid(8, 6);
  // The right and bottom edges are exclusive: 1, 1, 6, 5 covers columns 1 to 5 and rows 1 to 4,
  // outline included.
  solid.Canvas.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(solid.Map(), (TRows{"........",
                                ".#####..",
                                ".#ooo#..",
                                ".#ooo#..",
                                ".#####..",
                                "........"}));
  TSheet clear(8, 6);
  clear.Canvas.Brush.Style = bsClear;
  clear.Canvas.Rectangle(TRect{1, 1, 6, 5});
  EXPECT_EQ(clear.Map(), (TRows{"........",
                                ".#####..",
                                ".#...#..",
                                ".#...#..",
                                ".#####..",
                                "........"}));
}

TEST(Canvas, FillRectUsesTheBrushOnlyAndNothingWhenClear) {
  TSheet sheet(6, 4);
  sheet.Canvas.FillRect(TRect{1, 1, 4, 3});
  EXPECT_EQ(sheet.Map(), (TRows{"......", ".ooo..", ".ooo..", "......"}));
  sheet.Canvas.Brush.Style = bsClear;
  // Black differs from the red already there, so a fill that ignored bsClear would show up as '#'.
  sheet.Canvas.Brush.Color = clBlack;
  sheet.Canvas.FillRect(TRect{0, 0, 6, 4});
  EXPECT_EQ(sheet.Map(), (TRows{"......", ".ooo..", ".ooo..", "......"}));
}

TEST(Canvas, ThinLinesLeaveOutTheirEndPoint) {
  TSheet sheet(7, 5);
  sheet.Canvas.MoveTo(1, 0);
  sheet.Canvas.LineTo(6, 0);
  sheet.Canvas.MoveTo(0, 1);
  // Paints (0,1), (1,2) and (2,3) but not (3,4). That pixel is black in the map only because the
  // next line starts on it.
  sheet.Canvas.LineTo(3, 4);
  EXPECT_EQ(sheet.Canvas.PenPos(), (TPoint{3, 4}));
  sheet.Canvas.LineTo(3, 1);  // on from the pen position, upwards
  EXPECT_EQ(sheet.Map(), (TRows{".#####.",
                                "#......",
                                ".#.#...",
                                "..##...",
                                "...#..."}));
}

TEST(Canvas, WideLinesHaveThePensWidthAcrossAndRoundEnds) {
  TSheet sheet(14, 9);
  // An even width lies evenly about the line: rows 2 to 5 for y = 4. The round ends reach two
  // pixels past the end points, so the middle rows run from column 1 to 11 and the outer ones only
  // from 2 to 10.
  sheet.Canvas.Pen.Width = 4;
  sheet.Canvas.MoveTo(3, 4);
  sheet.Canvas.LineTo(10, 4);
  // The segment runs along the top-left corners of pixels 3..10 of row 4.
  EXPECT_EQ(sheet.Map(), (TRows{"..............",
                                "..............",
                                "..#########...",
                                ".###########..",
                                ".###########..",
                                "..#########...",
                                "..............",
                                "..............",
                                ".............."}));
  TSheet odd(9, 7);
  odd.Canvas.Pen.Width = 3;
  odd.Canvas.MoveTo(4, 1);
  odd.Canvas.LineTo(4, 5);
  // Only the three columns about x = 4 are checked here, which leaves the exact shape of the round
  // ends open; row 3, away from both ends, is then compared whole.
  for (int y = 1; y <= 5; ++y) EXPECT_EQ(odd.Map()[y].substr(3, 3), "###") << y;
  EXPECT_EQ(odd.Map()[3], "...###...");
}

TEST(Canvas, RoundRectLeavesCornersAndIsSymmetric) {
  TSheet sheet(22, 14);
  sheet.Canvas.RoundRect(1, 1, 21, 13, 10, 10);
  const TRows map = sheet.Map();
  // Corner pixels of the bounding rectangle stay untouched.
  for (const auto& [x, y] : {std::pair{1, 1}, {2, 1}, {1, 2}, {20, 1}, {1, 12}, {20, 12}}) {
    EXPECT_EQ(map[y][x], '.') << x << "," << y;
  }
  // Straight edges in the pen, inside in the brush, nothing outside.
  EXPECT_EQ(map[1].substr(6, 10), "##########");
  EXPECT_EQ(map[7], ".#oooooooooooooooooo#.");
  EXPECT_EQ(map[0], std::string(22, '.'));
  EXPECT_EQ(map[13], std::string(22, '.'));
  // The shape mirrors left to right and top to bottom.
  for (int y = 1; y < 13; ++y) {
    // Columns 1 to 20 are the shape's full width. Its rows are 1 to 12, so row y mirrors row 13 -
    // y.
    const std::string row = map[y].substr(1, 20);
    EXPECT_EQ(row, std::string(row.rbegin(), row.rend())) << y;
    EXPECT_EQ(map[y], map[13 - y]) << y;
  }
  // The outline is closed: each row of the corner has pen between outside and inside.
  for (int y = 2; y < 12; ++y) {
    // Looking from the left is enough, as the mirror check above covers the right side. A brush
    // pixel found first would mean a gap in the outline.
    const std::size_t first = map[y].find_first_not_of('.');
    ASSERT_NE(first, std::string::npos) << y;
    EXPECT_EQ(map[y][first], '#') << y;
  }
}

TEST(Canvas, RoundRectWithoutCornersIsARectangle) {
  TSheet round(8, 6), square(8, 6);
  round.Canvas.RoundRect(1, 1, 6, 5, 0, 0);
  square.Canvas.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(round.Map(), square.Map());
}

TEST(Canvas, PixelsConvertColoursAndIgnoreOutsidePoints) {
  TSheet sheet(4, 3);
  sheet.Canvas.SetPixel(2, 1, RGB(10, 20, 30));
  // RGB keeps red in its lowest byte, a pixel keeps it in the third: 10, 20, 30 become 0A, 14, 1E
  // from the top down.
  EXPECT_EQ(sheet.Image.At(2, 1), 0x0A141Eu);
  EXPECT_EQ(sheet.Canvas.Pixels(2, 1), RGB(10, 20, 30));
  const TPixelImage before = sheet.Image;
  // One point just past each edge of the 4 by 3 sheet, then one far away.
  for (const auto& [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {-100000, 100000}}) {
    sheet.Canvas.SetPixel(x, y, clBlack);
    EXPECT_EQ(sheet.Canvas.Pixels(x, y), CLR_INVALID);
  }
  EXPECT_EQ(sheet.Image.Pixels, before.Pixels);
}

TEST(Canvas, WithoutAHandleNothingIsDrawn) {
  // No device context is given, so the drawing calls have nothing to show for themselves: the test
  // is that they return without touching a missing target.
  TCanvas canvas;
  canvas.SetPixel(0, 0, clBlack);
  canvas.Rectangle(0, 0, 5, 5);
  canvas.RoundRect(0, 0, 5, 5, 2, 2);
  canvas.FillRect(TRect{0, 0, 5, 5});
  canvas.LineTo(5, 5);
  canvas.TextOut(0, 0, "A");
  canvas.Draw(0, 0, TPixelImage(2, 2));
  EXPECT_EQ(canvas.Pixels(0, 0), CLR_INVALID);
  EXPECT_EQ(canvas.ClipRect(), TRect{});
}

TEST(Canvas, DrawCopiesAtOwnSizeAndClipsAtTheEdges) {
  TPixelImage picture(3, 2, kGreen);
  picture.At(0, 0) = kBlack;
  TSheet sheet(5, 3);
  sheet.Canvas.Draw(3, 2, TPicture(picture));
  // Only the picture's last pixel, (2,1), lands on the sheet, at (0,0). The draw before it kept
  // just the first two pixels of the top row.
  sheet.Canvas.Draw(-2, -1, picture);
  EXPECT_EQ(sheet.Map(), (TRows{"g....", ".....", "...#g"}));
}

TEST(Canvas, StretchDrawScalesToTheRectangle) {
  TPixelImage picture(2, 1);
  picture.Pixels = {kBlack, kGreen};
  TSheet sheet(6, 3);
  sheet.Canvas.StretchDraw(TRect{1, 1, 5, 3}, TPicture(picture));
  EXPECT_EQ(sheet.Map(), (TRows{"......", ".##gg.", ".##gg."}));
}

TEST(Canvas, DrawMaskedLeavesTheTransparentColourOut) {
  TPixelImage cell(3, 1);
  cell.Pixels = {kBlack, kGreen, kBlack};
  TSheet sheet(4, 1);
  // The red ground tells a pixel left out from one painted black.
  sheet.Canvas.FillRect(TRect{0, 0, 4, 1});
  sheet.Canvas.DrawMasked(1, 0, cell, clBlack);
  EXPECT_EQ(sheet.Map(), (TRows{"oogo"}));
}

TEST(Canvas, DeviceContextOriginAndClipConfineDrawing) {
  TPixelImage image(8, 6, kWhite);
  TDeviceContext dc;
  dc.Target = &image;
  dc.Origin = TPoint{2, 1};
  dc.HasClip = true;
  // The clip is in image coordinates, while the canvas counts from Origin: taking off (2,1) turns
  // it into 0, 0, 4, 3.
  dc.Clip = TRect{2, 1, 6, 4};
  TCanvas canvas(&dc);
  EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 4, 3}));
  canvas.Brush.Color = RGB(255, 0, 0);
  canvas.FillRect(TRect{-10, -10, 100, 100});
  canvas.SetPixel(1, 1, clBlack);
  canvas.SetPixel(4, 0, clBlack);  // outside the clip
  EXPECT_EQ(canvas.Pixels(1, 1), clBlack);
  // This is image pixel (1,1), which exists but lies left of the clip, so reading is confined as
  // drawing is.
  EXPECT_EQ(canvas.Pixels(-1, 0), CLR_INVALID);
  EXPECT_EQ(PixelMap(image, {{'.', kWhite}, {'#', kBlack}, {'o', kRed}}),
            (TRows{"........", "..oooo..", "..o#oo..", "..oooo..", "........", "........"}));
}

}  // namespace

// Text is blended a row at a time: every pixel of a row, at every coverage,
// must come out as blending that pixel alone gives (0 keeps the pixel, 255
// gives the ink), rounded the same way, the clip respected.
TEST(Canvas, BlendedRowsMatchSinglePixelBlends) {
  const std::uint32_t inks[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x123456};
  const std::uint32_t grounds[] = {0xFFFFFF, 0x000000, 0x80A0C0, 0xFF00FF00u};
  std::vector<std::uint8_t> coverage(256);
  for (int c = 0; c < 256; ++c) coverage[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
  for (std::uint32_t ink : inks) {
    for (std::uint32_t ground : grounds) {
      TPixelImage rows(260, 2, ground);
      TDeviceContext dc(&rows);
      dc.HasClip = true;
      // Coverage c lands on x = 2 + c, so 248 to 255 are cut off here; full coverage is drawn in
      // the next test.
      dc.Clip = {0, 0, 250, 2};  // the last coverages fall outside
      TPaintArea area(&dc);
      area.BlendSpan(2, 0, coverage.data(), 256, ink);
      for (int c = 0; c < 256; ++c) area.Blend(2 + c, 1, ink, static_cast<std::uint8_t>(c));
      for (int x = 0; x < 260; ++x)
        ASSERT_EQ(rows.At(x, 0), rows.At(x, 1)) << std::hex << "ink " << ink << " on " << ground << " at " << x;
      EXPECT_EQ(rows.At(2 + 255, 0), ground) << "outside the clip";
      // Ties the result to a formula, since two rows could agree and both be wrong. Adding 127
      // before dividing by 255 rounds to nearest: ink 0 on ground 255 gives 32512 / 255 = 127.
      EXPECT_EQ(rows.At(2 + 128, 0) & 0xFF, ((ink & 0xFF) * 128 + (ground & 0xFF) * 127 + 127) / 255);
    }
  }
}

// Text coverage is mostly runs of 0 and, inside large strokes, of 255, which
// are skipped or filled whole: rows of such runs at every alignment, with a
// clip that starts inside them, must still come out as single-pixel blends.
TEST(Canvas, BlendedRowsOfEmptyAndFullRunsMatchSinglePixelBlends) {
  // Runs of (coverage, length); 77 mixes with its neighbours.
  const std::vector<std::pair<int, int>> rows[] = {
      {{0, 16}, {255, 16}, {77, 3}, {0, 40}, {255, 33}, {0, 5}},
      {{255, 7}, {0, 21}, {128, 1}, {255, 47}, {0, 1}, {255, 15}},
      {{0, 64}},
      {{255, 64}},
  };
  const std::uint32_t ink = 0x123456;
  for (const auto& runs : rows) {
    std::vector<std::uint8_t> coverage;
    for (const auto& [value, length] : runs) coverage.insert(coverage.end(), static_cast<std::size_t>(length), static_cast<std::uint8_t>(value));
    const int count = static_cast<int>(coverage.size());
    // The span starts at x = 2, so these clips cut off 0, 1, 14 and 19 coverages. In the first
    // pattern the last of them starts three pixels into the run of 255.
    for (int clipLeft : {0, 3, 16, 21}) {
      TPixelImage image(count + 4, 2);
      // Neighbouring pixels differ, so a skipped or filled run that is off by one pixel shows.
      for (int x = 0; x < image.Width; ++x)  // a varied ground, its top byte set
        for (int y = 0; y < 2; ++y) image.At(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x * 0x030507);
      TDeviceContext dc(&image);
      dc.HasClip = true;
      dc.Clip = {clipLeft, 0, count + 1, 2};  // the last coverage falls outside
      TPaintArea area(&dc);
      area.BlendSpan(2, 0, coverage.data(), count, ink);
      for (int i = 0; i < count; ++i) area.Blend(2 + i, 1, ink, coverage[static_cast<std::size_t>(i)]);
      for (int x = 0; x < image.Width; ++x)
        ASSERT_EQ(image.At(x, 0), image.At(x, 1)) << std::hex << "run pattern " << &runs - rows << " clip " << clipLeft << " at " << std::dec << x;
    }
  }
}
