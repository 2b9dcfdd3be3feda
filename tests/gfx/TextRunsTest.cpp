// Kept text runs: a run comes back exactly as the font engine renders it, for
// the font and text asked, however many other texts came between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FontEngine.h"
#include "TextRuns.h"

namespace {

TTextMask Fresh(const TFontRequest& font, const std::u32string& text) { return FontRenderText(font, text); }

void ExpectSame(const TTextMask& run, const TTextMask& fresh, const std::string& what) {
  EXPECT_EQ(run.Width, fresh.Width) << what;
  EXPECT_EQ(run.Height, fresh.Height) << what;
  EXPECT_EQ(run.Left, fresh.Left) << what;
  EXPECT_EQ(run.Top, fresh.Top) << what;
  EXPECT_EQ(run.CellWidth, fresh.CellWidth) << what;
  EXPECT_EQ(run.CellHeight, fresh.CellHeight) << what;
  EXPECT_EQ(run.Coverage, fresh.Coverage) << what;
}

// Fonts that differ from the first in one thing each: none may be given
// another's run.
std::vector<TFontRequest> FontsDifferingInOneThing() {
  const TFontRequest base{"Arial", 12, true, false};
  std::vector<TFontRequest> fonts(5, base);
  fonts[1].Name = "Arial Black";
  fonts[2].Size = 13;
  fonts[3].Bold = false;
  fonts[4].Underline = true;
  return fonts;
}

TEST(TextRunsTest, EachFontAndTextGetsItsOwnRun) {
  const std::vector<std::u32string> texts = {U"Nilai: 125", U"Nilai: 126", U"HEBAT"};
  for (int pass = 0; pass < 2; ++pass) {  // rendered, then kept
    for (const TFontRequest& font : FontsDifferingInOneThing()) {
      for (const std::u32string& text : texts) {
        const std::string what = font.Name + " " + std::to_string(font.Size) + (font.Bold ? " bold" : "") +
                                 (font.Underline ? " underline" : "") + " pass " + std::to_string(pass);
        const TTextMask fresh = Fresh(font, text);
        ExpectSame(RenderTextRun(font, text), fresh, what);
        EXPECT_EQ(TextRunWidth(font, text), FontTextWidth(font, text)) << what;
      }
    }
  }
}

TEST(TextRunsTest, RunsStayRightWhileManyOtherTextsPassThrough) {
  const TFontRequest font{"Arial Black", 40, true, false};
  const std::u32string title = U"Berapa hasil dari :";
  const TTextMask fresh = Fresh(font, title);
  // Numbers rolling toward their value: a new text every frame, far more
  // than the runs kept, with the title drawn now and then between them.
  for (int n = 0; n < 1000; ++n) {
    const std::string digits = std::to_string(n);
    const std::u32string number(digits.begin(), digits.end());
    ASSERT_EQ(RenderTextRun(font, number).CellWidth, FontTextWidth(font, number));
    if (n % 300 == 0) ExpectSame(RenderTextRun(font, title), fresh, "between numbers " + std::to_string(n));
  }
  ExpectSame(RenderTextRun(font, title), fresh, "after the numbers");
}

}  // namespace
