// The speech bubble: breaking a sentence into lines, hiding, and the bubble's
// shape and text.
#include <algorithm>
#include <string>
#include <vector>

#include "Graphics.h"
#include "SysUtils.h"
#include "USpeak.h"
#include "WalkTestSupport.h"

using namespace walktest;

namespace {

// The bubble's outline and fill; both differ from kMarker, so a probed pixel tells outline, inside
// and undrawn apart.
constexpr std::uint32_t kBlackPixel = 0x000000;
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;

class SpeakTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    MakePresenter(400, 317);
  }
  // Writes one sentence per line, so a sentence's position in the vector is the index to pass to
  // Say, and "" becomes an empty line. It has to run before a TSpeak is built, because the
  // constructor reads the file.
  static void WriteSentences(const std::vector<std::string>& sentences) {
    std::string text;
    for (const std::string& s : sentences) text += s + "\r\n";
    videotest::WriteFileBytes("kata2.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  bool Untouched() {
    return std::all_of(Back().Pixels.begin(), Back().Pixels.end(), [](std::uint32_t p) { return p == kMarker; });
  }
};

// The expected lines fit one rule: a line ends after its third space, but only if another space
// follows later in the sentence. Four words therefore stay together, since a break would leave one
// word alone, and seven words split into three and four. Spaces at a break stay on the line they
// end.
TEST_F(SpeakTest, SayBreaksTheSentenceIntoLinesOfThreeWords) {
  struct Case {
    std::string sentence;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"Ayo masuk", {"Ayo masuk"}},
      {"Ini rumah Pak Budi", {"Ini rumah Pak Budi"}},
      {"Ini rumah kita yang besar", {"Ini rumah kita ", "yang besar"}},
      {"Mari kita belajar kali di sini", {"Mari kita belajar ", "kali di sini"}},
      {"Mari kita belajar kali dan bagi bersama", {"Mari kita belajar ", "kali dan bagi bersama"}},
      {"Mari kita belajar kali dan bagi di sini", {"Mari kita belajar ", "kali dan bagi ", "di sini"}},
      {"Halo", {"Halo"}},
      {"", {""}},
      {"Ayo main ", {"Ayo main "}},  // a trailing space adds no word
      {"Satu dua tiga empat ", {"Satu dua tiga ", "empat "}},
      {"Ayo  kita main ke sini", {"Ayo  kita ", "main ke sini"}},  // the empty word counts
  };
  std::vector<std::string> sentences;
  for (const Case& c : cases) sentences.push_back(c.sentence);
  WriteSentences(sentences);
  // One bubble says all the sentences in turn, so each Say also has to replace the lines of the
  // one before.
  TSpeak speech(Video.get());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    speech.Say(static_cast<std::uint8_t>(i));
    EXPECT_EQ(speech.SentenceIndex, i);
    EXPECT_EQ(speech.Lines, cases[i].lines) << "\"" << cases[i].sentence << "\"";
  }
}

// An index from 128 up leaves Lines as they were, while one past the last sentence but below 128
// empties them. Paint draws nothing in both cases, so Lines being filled does not mean that the
// bubble is visible.
TEST_F(SpeakTest, HiddenBubbles) {
  WriteSentences({"Ini rumah kita yang besar", "Halo"});
  const std::vector<std::string> shown = {"Ini rumah kita ", "yang besar"};
  struct Case {
    std::uint8_t index;
    bool keepsLines;
  };
  const Case cases[] = {
      {255, true},  // the game's "no bubble"
      {200, true},  // negative as a signed byte
      {128, true},
      {2, false},   // no sentence: no bubble, rather than the previous one
      {127, false},
  };
  for (const Case& c : cases) {
    TSpeak speech(Video.get());
    EXPECT_EQ(speech.SentenceIndex, 255) << "a new bubble is hidden";
    EXPECT_TRUE(speech.Lines.empty());
    // Two lines are put in place first; otherwise kept and cleared lines would look the same.
    speech.Say(0);
    speech.Say(c.index);
    EXPECT_EQ(speech.SentenceIndex, c.index);
    EXPECT_EQ(speech.Lines, c.keepsLines ? shown : std::vector<std::string>{}) << int{c.index};
    FillBack(kMarker);
    speech.Paint();
    EXPECT_TRUE(Untouched()) << int{c.index};
  }
}

TEST_F(SpeakTest, BubbleShapeAndLines) {
  struct Case {
    std::string sentence;
    int lines;
  };
  const Case cases[] = {
      {"Mari kita belajar kali dan bagi di sini", 3},
      {"Halo", 1},
      {"", 1},  // an empty bubble 40 pixels wide and two lines high
  };
  TPixelImage scratch(1, 1);
  TDeviceContext scratchDc(&scratch);
  TCanvas font(&scratchDc);
  font.Font.Name = "Arial Black";
  font.Font.Style = {fsBold};
  font.Font.Size = 12;
  // Text is measured on a one-pixel image, as only the font matters. A height above 10 makes even
  // a one-line bubble at least 22 rows high, so midY below meets the straight sides and not the
  // rounded corners.
  const int h = font.TextHeight("A");
  ASSERT_GT(h, 10);

  for (const Case& c : cases) {
    WriteSentences({c.sentence});
    TSpeak speech(Video.get());
    speech.Say(0);
    ASSERT_EQ(static_cast<int>(speech.Lines.size()), c.lines);
    int w = 0;
    for (const std::string& line : speech.Lines) w = std::max(w, font.TextWidth(line));
    FillBack(kMarker);
    speech.Paint();

    // The bubble reaches 20 pixels beyond half the widest line on both sides of x = 200. With w =
    // 0 it covers columns 180 to 219; with w = 101 the halves round down to 50 and it covers 130
    // to 269.
    const int left = 180 - w / 2, right = 220 + w / 2 - 1;  // outline columns
    // One text height is added to those of the lines: one line at h = 17 gives rows 100 to 133.
    const int top = 100, bottom = 100 + (c.lines + 1) * h - 1;
    const int midY = (top + bottom) / 2;
    SCOPED_TRACE("\"" + c.sentence + "\"");
    EXPECT_EQ(Back().At(200, top), kBlackPixel);
    EXPECT_EQ(Back().At(200, top - 1), kMarker);
    EXPECT_EQ(Back().At(200, bottom), kBlackPixel);
    EXPECT_EQ(Back().At(200, bottom + 1), kMarker);
    EXPECT_EQ(Back().At(left, midY), kBlackPixel);
    EXPECT_EQ(Back().At(left - 1, midY), kMarker);
    EXPECT_EQ(Back().At(right, midY), kBlackPixel);
    EXPECT_EQ(Back().At(right + 1, midY), kMarker);
    EXPECT_EQ(Back().At(left, top), kMarker) << "rounded corner";
    // Two pixels in from the corner is already past the curve, and row 102 is above the text,
    // which starts at 105.
    EXPECT_EQ(Back().At(left + 2, top + 2), kWhitePixel) << "white inside";

    // Every line centred on x = 200 from y = 105, one text height apart, in
    // the window-text colour on white, its trailing space counted.
    TPixelImage expected(400, 317, kMarker);
    TDeviceContext dc(&expected);
    TCanvas canvas(&dc);
    canvas.Font = font.Font;
    canvas.Pen.Color = clBlack;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clWhite;
    // RoundRect leaves out its right and bottom edges, hence the + 1 on both. It comes before the
    // text, which its white fill would otherwise cover.
    canvas.RoundRect(left, top, right + 1, bottom + 1, 10, 10);
    for (int i = 0; i < c.lines; ++i) {
      const std::string& line = speech.Lines[static_cast<std::size_t>(i)];
      canvas.TextOut(200 - font.TextWidth(line) / 2, 105 + i * h, line);
    }
    // Comparing the whole buffer also catches anything drawn outside the bubble.
    EXPECT_EQ(Back().Pixels, expected.Pixels);
    EXPECT_TRUE(DCIsFree(Video->GetBackBuffer())) << "the device context was given back";
  }
}

TEST_F(SpeakTest, NothingIsDrawnWhileTheBackBuffersDeviceContextIsOut) {
  WriteSentences({"Halo"});
  TSpeak speech(Video.get());
  speech.Say(0);
  FillBack(kMarker);
  {
    // The inner block ends the hold, so the context is given back before the pixels are checked.
    THeldDC held(Video->GetBackBuffer());
    EXPECT_NO_THROW(speech.Paint());
  }
  EXPECT_TRUE(Untouched());
}

// No sentences are written here, so the file is absent from the scratch folder and the error has
// to come from construction, before any Say.
TEST_F(SpeakTest, AMissingSentenceFileFailsTheConstructor) {
  try {
    TSpeak speech(Video.get());
    FAIL() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file kata2.txt");
  }
}

}  // namespace
