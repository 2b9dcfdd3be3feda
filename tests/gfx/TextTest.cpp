#include <gtest/gtest.h>

#include <string>

#include "FontEngine.h"
#include "Graphics.h"
#include "PaintArea.h"
#include "PixelMap.h"
#include "TextRuns.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

struct TFontCase {
  const char* Name;
  int Size;
  TFontStyles Style;
};

// The fonts the game writes with.
const TFontCase kGameFonts[] = {
    {"Arial", 20, {fsBold}},        {"Arial", 12, {fsBold}},        {"Arial", 55, {fsBold}},
    {"Arial Black", 12, {fsBold}},  {"Arial Black", 12, {}},        {"Arial Black", 40, {fsBold}},
    {"MS Sans Serif", 10, {fsBold}}, {"MS Sans Serif", 8, {fsUnderline}},
};

struct TTextSheet {
  TPixelImage Image;
  TDeviceContext Dc;
  TCanvas Canvas;
  TTextSheet(int w, int h, const TFontCase& font) : Image(w, h, kWhite), Canvas(&Dc) {
    Dc.Target = &Image;
    Canvas.Font.Name = font.Name;
    Canvas.Font.Size = font.Size;
    Canvas.Font.Style = font.Style;
  }
};

std::string Describe(const TFontCase& f) {
  return std::string(f.Name) + " " + std::to_string(f.Size) + (f.Style.Contains(fsBold) ? " bold" : "") +
         (f.Style.Contains(fsUnderline) ? " underline" : "");
}

// Ink may reach one pixel beyond the advance where a glyph overhangs it (the
// leg of an R); it never leaves the line's height for texts without descenders.
TEST(Text, InkLiesWithinTheTextCell) {
  for (const TFontCase& font : kGameFonts) {
    for (const std::string text : {"A", "Soal 12", "BENAR", "Tekan tombol Enter..."}) {
      SCOPED_TRACE(Describe(font) + " '" + text + "'");
      TTextSheet sheet(900, 160, font);
      sheet.Canvas.Brush.Style = bsClear;
      sheet.Canvas.TextOut(20, 30, text);
      const TRect cell{20, 30, 20 + sheet.Canvas.TextWidth(text), 30 + sheet.Canvas.TextHeight("A")};
      const TRect ink = InkBounds(sheet.Image, kWhite);
      ASSERT_GT(ink.Width(), 0);
      EXPECT_GE(ink.Left, cell.Left - 1);
      EXPECT_LE(ink.Right, cell.Right + 1);
      EXPECT_GE(ink.Top, cell.Top);
      EXPECT_LE(ink.Bottom, cell.Bottom);
      // Capitals fill most of the cell's height and the text most of its width.
      EXPECT_GT(ink.Height() * 2, cell.Height());
      EXPECT_GT(ink.Width() + sheet.Canvas.TextHeight("A") / 2, cell.Width());
    }
  }
}

TEST(Text, SolidBrushFillsTheTextCell) {
  for (const TFontCase& font : kGameFonts) {
    for (const std::string text : {"Nilai: 120", "Siapa namamu ?"}) {
      SCOPED_TRACE(Describe(font) + " '" + text + "'");
      TTextSheet sheet(600, 120, font);
      sheet.Canvas.Brush.Color = RGB(255, 0, 0);
      sheet.Canvas.TextOut(7, 9, text);
      const TRect cell{7, 9, 7 + sheet.Canvas.TextWidth(text), 9 + sheet.Canvas.TextHeight("A")};
      for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x) ASSERT_NE(sheet.Image.At(x, y), kWhite) << x << "," << y;
      // Only an overhang or a descender's soft edge may leave the cell, by a pixel.
      const TRect ink = InkBounds(sheet.Image, kWhite);
      EXPECT_GE(ink.Left, cell.Left - 1);
      EXPECT_LE(ink.Right, cell.Right + 1);
      EXPECT_EQ(ink.Top, cell.Top);
      EXPECT_LE(ink.Bottom, cell.Bottom + 1);
    }
  }
}

// Text on an opaque background is drawn from a kept picture of its cell: it
// must come out exactly as filling the cell and blending the run over it,
// coverage past the cell (an overhang, a descender) blended over the ground,
// clipped, and again when kept, for each ink and background apart.
TEST(Text, OpaqueTextIsTheCellFilledAndTheRunBlendedOverIt) {
  int reachingPastTheCell = 0;
  for (const TFontCase& font : kGameFonts) {
    for (const std::string text : {"BENAR", "Siapa namamu ?", "jRy"}) {
      const TFontRequest request{font.Name, font.Size, font.Style.Contains(fsBold), font.Style.Contains(fsUnderline)};
      const TTextMask& mask = RenderTextRun(request, std::u32string(text.begin(), text.end()));
      if (mask.Left < 0 || mask.Top < 0 || mask.Left + mask.Width > mask.CellWidth ||
          mask.Top + mask.Height > mask.CellHeight)
        ++reachingPastTheCell;
      const TTextMask run = mask;  // kept apart from the drawing below
      for (const TRect clip : {TRect{0, 0, 900, 160}, TRect{15, 12, 60, 30}}) {
        for (const TColor background : {RGB(255, 255, 255), RGB(255, 0, 0), RGB(255, 255, 255)}) {
          SCOPED_TRACE(Describe(font) + " '" + text + "' clip " + std::to_string(clip.Right) + " background " +
                       std::to_string(background));
          TTextSheet sheet(900, 160, font);
          for (int i = 0; i < 900 * 160; ++i) sheet.Image.Pixels[static_cast<std::size_t>(i)] = 0x010203u * static_cast<std::uint32_t>(i % 77);
          TPixelImage expected = sheet.Image;
          sheet.Dc.HasClip = true;
          sheet.Dc.Clip = clip;
          sheet.Canvas.Font.Color = RGB(0, 0, 160);
          sheet.Canvas.Brush.Color = background;
          sheet.Canvas.TextOut(20, 14, text);

          TDeviceContext dc(&expected);
          dc.HasClip = true;
          dc.Clip = clip;
          TPaintArea area(&dc);
          area.FillRect(20, 14, 20 + run.CellWidth, 14 + run.CellHeight, ColorToPixel(background));
          for (int my = 0; my < run.Height; ++my)
            area.BlendSpan(20 + run.Left, 14 + run.Top + my, run.Coverage.data() + static_cast<std::size_t>(my) * run.Width,
                           run.Width, ColorToPixel(RGB(0, 0, 160)));
          ASSERT_EQ(sheet.Image.Pixels, expected.Pixels);
        }
      }
    }
  }
  EXPECT_GT(reachingPastTheCell, 0) << "no case reaches past its cell";
}

TEST(Text, TextIsDrawnInTheFontColourOverTheBackground) {
  TTextSheet sheet(200, 80, {"Arial", 40, {fsBold}});
  sheet.Canvas.Brush.Style = bsClear;
  sheet.Canvas.Font.Color = RGB(0, 0, 255);
  sheet.Canvas.TextOut(0, 0, "I");
  int full = 0;
  for (std::uint32_t p : sheet.Image.Pixels) {
    if (p == 0x0000FF) ++full;
    // Anti-aliased edges mix blue into white: red and green fall together.
    EXPECT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF);
    EXPECT_EQ(p & 0xFF, 0xFFu);
  }
  EXPECT_GT(full, 100);
}

TEST(Text, WidthIsTheSumOfAdvancesWithoutKerning) {
  for (const TFontCase& font : kGameFonts) {
    SCOPED_TRACE(Describe(font));
    TTextSheet sheet(1, 1, font);
    TCanvas& c = sheet.Canvas;
    EXPECT_EQ(c.TextWidth(""), 0);
    EXPECT_GT(c.TextWidth("12"), c.TextWidth("1"));
    EXPECT_GT(c.TextWidth("1 "), c.TextWidth("1"));  // a trailing space counts
    for (const std::string pair : {"AV", "To", "Te", "Yo", "LT"}) {
      EXPECT_EQ(c.TextWidth(pair), c.TextWidth(pair.substr(0, 1)) + c.TextWidth(pair.substr(1))) << pair;
    }
  }
}

TEST(Text, SizesArePointsAtNinetySixDotsPerInch) {
  TTextSheet sheet(1, 1, {"Arial", 12, {}});
  const int h12 = sheet.Canvas.TextHeight("A");
  // 12 points are 16 pixels of em; the line is a little taller.
  EXPECT_GE(h12, 17);
  EXPECT_LE(h12, 20);
  sheet.Canvas.Font.Size = 24;
  EXPECT_NEAR(sheet.Canvas.TextHeight("A"), 2 * h12, 1);
}

TEST(Text, BoldUsesTheBoldFaceAndIsWider) {
  EXPECT_NE(FontFileFor("Arial", true), FontFileFor("Arial", false));
  EXPECT_NE(FontFileFor("Arial", true).find("LiberationSans-Bold."), std::string::npos);
  EXPECT_NE(FontFileFor("Arial", false).find("LiberationSans-Regular."), std::string::npos);
  TTextSheet sheet(1, 1, {"Arial", 12, {}});
  const int regular = sheet.Canvas.TextWidth("Tekan tombol Enter...");
  sheet.Canvas.Font.Style = {fsBold};
  EXPECT_GT(sheet.Canvas.TextWidth("Tekan tombol Enter..."), regular);
}

TEST(Text, FaceNamesMapToTheSubstituteTable) {
  const struct {
    const char* Name;
    bool Bold;
    const char* FilePart;
  } cases[] = {
      {"Arial", false, "LiberationSans-Regular."},       {"MS Sans Serif", false, "LiberationSans-Regular."},
      {"MS Sans Serif", true, "LiberationSans-Bold."},   {"arial black", false, "Inter-Black."},
      {"Arial Black", false, "Inter-Black."},            {"Arial Black", true, "Inter-Black."},
      {"No Such Face", false, "LiberationSans-Regular."}, {"", true, "LiberationSans-Bold."},
  };
  for (const auto& c : cases) {
    EXPECT_NE(FontFileFor(c.Name, c.Bold).find(c.FilePart), std::string::npos)
        << c.Name << (c.Bold ? " bold" : "") << " -> " << FontFileFor(c.Name, c.Bold);
  }
}

TEST(Text, DivisionSignHasItsOwnGlyph) {
  // Byte 0xF7 of the code page is the division sign.
  TTextSheet division(60, 40, {"Arial Black", 20, {fsBold}});
  division.Canvas.TextOut(0, 0, "\xF7");
  TTextSheet question(60, 40, {"Arial Black", 20, {fsBold}});
  question.Canvas.TextOut(0, 0, "?");
  EXPECT_GT(InkBounds(division.Image, kWhite).Width(), 0);
  EXPECT_NE(division.Image.Pixels, question.Image.Pixels);
  // Its dots sit above and below the bar: the middle column holds three runs of ink.
  const TRect ink = InkBounds(division.Image, kWhite);
  const int x = (ink.Left + ink.Right) / 2;
  int runs = 0;
  bool inInk = false;
  for (int y = 0; y < division.Image.Height; ++y) {
    const bool dark = (division.Image.At(x, y) & 0xFF) < 128;
    if (dark && !inInk) ++runs;
    inInk = dark;
  }
  EXPECT_EQ(runs, 3);
}

TEST(Text, UnderlineDrawsALineUnderTheWholeText) {
  TTextSheet plain(200, 40, {"MS Sans Serif", 10, {fsBold}});
  plain.Canvas.TextOut(0, 0, "www");
  TTextSheet underlined(200, 40, {"MS Sans Serif", 10, {fsBold, fsUnderline}});
  underlined.Canvas.TextOut(0, 0, "www");
  const int width = underlined.Canvas.TextWidth("www");
  EXPECT_EQ(width, plain.Canvas.TextWidth("www"));
  int fullRows = 0;
  for (int y = 0; y < underlined.Canvas.TextHeight("A"); ++y) {
    int dark = 0;
    for (int x = 0; x < width; ++x) dark += (underlined.Image.At(x, y) & 0xFF) < 128;
    if (dark == width) {
      ++fullRows;
      for (int x = 0; x < width; ++x) EXPECT_EQ(plain.Image.At(x, y), kWhite) << x << "," << y;
    }
  }
  EXPECT_GE(fullRows, 1);
}

}  // namespace
