// The quiz's screens, compared with what a canvas draws by the same rules:
// the opening picture, the menu, both question layouts with their rolling
// numbers, and the two result screens with the reward, the message, the
// blinking "SALAH" and the fireworks.
#include "QuizTestSupport.h"
#include "UFireWork.h"

using namespace quiztest;

namespace {

const TRect kWholeBack = {0, 0, 420, 320};
// Above the prompt of the result screens (and below it, a small reward).
const TRect kAbovePrompt = {0, 0, 420, 265};

class ScreensTest : public QuizTest {
 protected:
  // The pixel of a background surface's solid colour.
  std::uint32_t PixelOf(const TSurfaceDX* surface) const { return surface->Surface->Pixels().At(0, 0); }
  std::uint32_t FrogPixel() const { return PixelOf(Quiz->Backgrounds[0]); }
  // A fresh back buffer after a background copy: the rectangle 0, 0, 399, 299
  // in the picture's colour, the rest black.
  TPixelImage Background(std::uint32_t pixel) const {
    TPixelImage image(BackWidth, BackHeight, 0);
    for (int y = 0; y < 299; ++y)
      for (int x = 0; x < 399; ++x) image.At(x, y) = pixel;
    return image;
  }
  // A question screen with the score line drawn as the screens draw it.
  TPixelImage QuestionBackground(const std::string& scoreLine) {
    TCanvas measure;
    measure.Font.Name = "Arial Black";
    measure.Font.Size = 12;
    const int x = BackWidth / 2 - measure.TextWidth(scoreLine) / 2;
    return WithText(Background(PixelOf(Quiz->FramePicture)), "Arial Black", 12, false, clBlack, x, 38,
                    scoreLine);
  }
  // The right-answer screen for a test: a 2 x 2 reward, the given message.
  void EnterRightScreen(std::uint8_t style) {
    Quiz->SetRange(10);
    Quiz->SetState(2);
    Quiz->Asked = 3;
    Quiz->RightAnswers = 1;
    AnswerRight();
    Quiz->MessageStyle = style;
  }
};

TEST_F(ScreensTest, IntroOpensThePictureFromTheCentreFor191Frames) {
  Build();
  Quiz->SetRange(1000);
  Quiz->Asked = 7;
  Quiz->RightAnswers = 5;
  const std::uint32_t girl = PixelOf(Quiz->Backgrounds[2]);
  const struct { int frame; TRect opened; } steps[] = {
      {1, {190, 140, 210, 160}}, {2, {189, 139, 211, 161}}, {141, {50, 0, 350, 300}},
      {190, {1, 0, 399, 300}},   {191, {0, 0, 400, 300}},
  };
  int frame = 0;
  for (const auto& step : steps) {
    while (frame < step.frame) {
      EXPECT_EQ(Quiz->State, 0u) << "frame " << frame + 1;
      Frames(1);
      ++frame;
    }
    EXPECT_EQ(RectText(BoundsOf(Back(), kWholeBack, Is(girl))), RectText(step.opened)) << "frame " << frame;
  }
  EXPECT_EQ(Quiz->State, 1u);
  EXPECT_EQ(Quiz->Asked, 1);
  EXPECT_EQ(Quiz->RightAnswers, 0);
  EXPECT_NE(Quiz->FirstOperand, 0) << "the first question of a visit never starts with 0";
  EXPECT_EQ(Quiz->ShownFirst, 0);
}

TEST_F(ScreensTest, MenuWritesItsTitleAndShowsTheMenuPictureKeyed) {
  Build();
  Quiz->SetRange(10);
  Quiz->SetState(1);
  Frames(1);
  TPixelImage expected = WithText(Background(FrogPixel()), "Arial Black", 15, true, clWhite, 50, 50,
                                  "Pilihlah model hitungan :");
  for (int y = 80; y < 130; ++y)
    for (int x = 50; x < 170; ++x)
      if (x != 50 || y != 80) expected.At(x, y) = kSelectPixel;
  EXPECT_TRUE(SameIn(Back(), expected, kWholeBack));
}

TEST_F(ScreensTest, ScoreLineCountsTheQuestionOnScreenAsNotYetAnswered) {
  const struct { std::int32_t asked, right; const char* text; } cases[] = {
      {1, 0, "Soal 1    Benar 0    Salah 0"},
      {7, 4, "Soal 7    Benar 4    Salah 2"},
      {123, 100, "Soal 123    Benar 100    Salah 22"},
  };
  for (const auto& c : cases) {
    TMathGal quiz;
    quiz.Asked = c.asked;
    quiz.RightAnswers = c.right;
    EXPECT_EQ(quiz.ScoreLineText(), c.text);
  }
}

// The question on one line: the shown numbers as they stood before the
// frame's roll step, and the title once both numbers have arrived.
TEST_F(ScreensTest, LineQuestionWritesTheQuestionAndTheTitleOnceTheNumbersStop) {
  Build();
  const struct {
    std::uint16_t range;
    std::uint8_t division;
    std::uint16_t first, second, shownFirst, shownSecond;
    const char* answer;
    int size;
    const char* line;
    bool title;
  } cases[] = {
      {100, 0, 12, 7, 12, 7, "8", 25, "12 x 7 = 8", true},
      {10, 1, 9, 3, 9, 3, "", 35, "9 \xF7 3 = ", true},
      {1000, 0, 45, 12, 40, 12, "54", 22, "40 x 12 = 54", false},
      {10000, 1, 4815, 321, 4815, 321, "1500", 20, "4815 \xF7 321 = 1500", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Quiz->SetRange(c.range);
    Quiz->SetState(2);
    Quiz->Asked = 7;
    Quiz->RightAnswers = 4;
    Quiz->IsDivision = c.division;
    Quiz->OperatorText = c.division ? kDivideText : kMultiplyText;
    Quiz->FirstOperand = c.first;
    Quiz->SecondOperand = c.second;
    Quiz->ShownFirst = c.shownFirst;
    Quiz->ShownSecond = c.shownSecond;
    Quiz->Answer = c.answer;
    Frames(1);
    EXPECT_EQ(Quiz->ResumeState, 2u);
    TPixelImage expected = WithText(QuestionBackground("Soal 7    Benar 4    Salah 2"), "Arial Black", c.size,
                                    true, clBlack, 50, 150, c.line);
    if (c.title) expected = WithText(expected, "Arial Black", 18, true, clBlack, 50, 120, "Berapa hasil dari :");
    EXPECT_TRUE(SameIn(Back(), expected, kWholeBack));
  }
}

TEST_F(ScreensTest, ColumnQuestionRightAlignsTheNumbersOverALineOfTheRange) {
  Build();
  const struct {
    std::uint16_t range;
    std::uint16_t first, second;
    const char* answer;
    int line;
  } cases[] = {
      {10, 8, 2, "4", 55},
      {100, 64, 16, "", 100},
      {1000, 480, 15, "32", 120},
      {10000, 7488, 24, "312", 160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    Quiz->SetRange(c.range);
    Quiz->SetState(3);
    Quiz->Asked = 1;
    Quiz->RightAnswers = 0;
    Quiz->OperatorText = kDivideText;
    Quiz->FirstOperand = Quiz->ShownFirst = c.first;
    Quiz->SecondOperand = Quiz->ShownSecond = c.second;
    Quiz->Answer = c.answer;
    Frames(1);
    EXPECT_EQ(Quiz->ResumeState, 3u);

    TPixelImage expected = QuestionBackground("Soal 1    Benar 0    Salah 0");
    TDeviceContext dc(&expected);
    TCanvas canvas(&dc);
    canvas.Brush.Style = bsClear;
    canvas.Font.Name = "Arial Black";
    canvas.Font.Style = {fsBold};
    canvas.Font.Size = 40;
    canvas.Pen.Width = 4;
    const std::string first = IntToStr(c.first), second = IntToStr(c.second);
    canvas.TextOut(240 - canvas.TextWidth(first), 75, first);
    canvas.TextOut(240 - canvas.TextWidth(second), 120, second);
    canvas.MoveTo(250 - c.line, 185);
    canvas.LineTo(250, 185);
    canvas.TextOut(240, 144, kDivideText);
    canvas.TextOut(240 - canvas.TextWidth(c.answer), 185, c.answer);
    canvas.Font.Size = 18;
    canvas.TextOut(50, 55, "Berapa hasil dari :");
    EXPECT_TRUE(SameIn(Back(), expected, kWholeBack));
    if (*c.answer == '\0') {
      EXPECT_FALSE(BoundsOf(Back(), {0, 190, 240, 260}, [&](std::uint32_t p) {
        return p != PixelOf(Quiz->FramePicture);
      })) << "nothing under the line";
    }
  }
}

// Each frame moves a shown number by 100 while it is more than 100 away, by
// 10 while more than 10 away, then by 1; the title waits for both.
TEST_F(ScreensTest, NumbersRollTowardTheQuestionAndTheTitleWaitsForBoth) {
  Build();
  const struct {
    std::uint16_t range, first, second, shownFirst, shownSecond;
    std::vector<std::uint16_t> rollFirst, rollSecond;
  } cases[] = {
      {10000, 9000, 1, 8765, 0,
       {8865, 8965, 8975, 8985, 8995, 8996, 8997, 8998, 8999, 9000},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {10000, 9000, 1, 9250, 0,
       {9150, 9050, 9040, 9030, 9020, 9010, 9009, 9008, 9007, 9006, 9005, 9004, 9003, 9002, 9001, 9000},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      // Exactly 100 and exactly 10 away are steps of 10 and of 1.
      {1000, 100, 0, 0, 0,
       {10, 20, 30, 40, 50, 60, 70, 80, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {100, 5, 95, 5, 0, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, {10, 20, 30, 40, 50, 60, 70, 80, 90, 91, 92, 93, 94, 95}},
  };
  const TRect titleArea = {50, 120, 399, 150};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.shownFirst) + " to " + std::to_string(c.first));
    Quiz->SetRange(c.range);
    Quiz->SetState(2);
    Quiz->FirstOperand = c.first;
    Quiz->SecondOperand = c.second;
    Quiz->ShownFirst = c.shownFirst;
    Quiz->ShownSecond = c.shownSecond;
    const std::uint32_t frame = PixelOf(Quiz->FramePicture);
    for (std::size_t i = 0; i < c.rollFirst.size(); ++i) {
      Frames(1);
      EXPECT_EQ(Quiz->ShownFirst, c.rollFirst[i]) << "frame " << i + 1;
      EXPECT_EQ(Quiz->ShownSecond, c.rollSecond[i]) << "frame " << i + 1;
      const bool last = i + 1 == c.rollFirst.size();
      EXPECT_EQ(BoundsOf(Back(), titleArea, [&](std::uint32_t p) { return p != frame; }).has_value(), last)
          << "title in frame " << i + 1;
    }
  }
}

// The rounding of the intermediate sizes is not examined; the edges are.
TEST_F(ScreensTest, RewardStandsOnItsCornerAndShrinksToItsSize) {
  const struct {
    int w, h;
    std::vector<std::pair<int, std::optional<TRect>>> frames;
  } cases[] = {
      {100, 60, {{1, TRect{20, 160, 220, 280}}, {50, TRect{20, 220, 122, 280}}, {51, TRect{20, 220, 120, 280}},
                 {60, TRect{20, 220, 120, 280}}}},
      // An odd size settles one pixel smaller.
      {101, 61, {{1, TRect{20, 158, 222, 280}}, {51, TRect{20, 220, 122, 280}}, {52, TRect{20, 220, 120, 280}}}},
      // Twice as wide as fits the 420-pixel back buffer: shown once it fits.
      {300, 40, {{1, std::nullopt}, {100, std::nullopt}, {101, TRect{20, 240, 420, 280}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Build({RewardPicture(c.w, c.h)});
    EnterRightScreen(0);
    int frame = 0;
    for (const auto& [at, rect] : c.frames) {
      for (; frame < at; ++frame) {
        Frames(1);
        ASSERT_FALSE(BoundsOf(Back(), kWholeBack, Is(kRewardEdgePixel)))
            << "the last column and row stay out, frame " << frame + 1;
      }
      EXPECT_EQ(RectText(BoundsOf(Back(), kWholeBack, Is(kRewardPixel))), RectText(rect)) << "frame " << at;
    }
    Quiz.reset();
  }
}

// The message in white over the picture, shaking around (70, 60) in 55
// points or growing from 25 to 55 points; fireworks in their slots are not
// drawn on a "BENAR" screen.
TEST_F(ScreensTest, RightMessageShakesOrGrowsFrameByFrame) {
  Build({RewardPicture(2, 2)});
  const struct {
    std::uint8_t style;
    std::vector<std::tuple<int, int, int, int>> frames;  // frame, size, x, y
  } cases[] = {
      {0, {{1, 55, 62, 60}, {9, 55, 62, 60}, {10, 55, 78, 60}, {19, 55, 70, 60}, {28, 55, 70, 54},
           {37, 55, 70, 60}, {46, 55, 62, 60}}},
      {1, {{1, 25, 140, 100}, {3, 25, 140, 100}, {4, 27, 136, 100}, {46, 55, 80, 100}, {48, 55, 80, 100},
           {49, 25, 140, 100}}},
  };
  for (int slot = 0; slot < 4; ++slot) Quiz->NewFirework(slot);
  for (const auto& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    EnterRightScreen(c.style);
    EXPECT_EQ(Quiz->Message, "BENAR");
    int frame = 0;
    for (const auto& [at, size, x, y] : c.frames) {
      for (; frame < at; ++frame) Frames(1);
      const TPixelImage expected = WithText(Background(FrogPixel()), "Arial", size, true, clWhite, x, y, "BENAR");
      EXPECT_TRUE(SameIn(Back(), expected, kAbovePrompt)) << "frame " << at;
    }
  }
}

TEST_F(ScreensTest, ResultScreensWriteThePromptWithItsShadows) {
  Build({RewardPicture(2, 2)});
  EnterRightScreen(1);
  Frames(1);
  TPixelImage expected = Background(FrogPixel());
  for (int y = 276; y < 280; ++y)
    for (int x = 20; x < 24; ++x) expected.At(x, y) = kRewardPixel;
  expected = WithText(expected, "Arial", 16, true, clBlack, 112, 272, "Tekan tombol Enter...");
  expected = WithText(expected, "Arial", 16, true, clBlack, 108, 268, "Tekan tombol Enter...");
  expected = WithText(expected, "Arial", 16, true, clWhite, 110, 270, "Tekan tombol Enter...");
  expected = WithText(expected, "Arial", 25, true, clWhite, 140, 100, "BENAR");
  EXPECT_TRUE(SameIn(Back(), expected, kWholeBack));
}

// "SALAH" in 50 points at (80, 60): red for 20 frames, then white and red by
// turns for 21 frames each.
TEST_F(ScreensTest, WrongMessageBlinksRedAndWhite) {
  Build();
  Quiz->SetRange(10);
  Quiz->SetState(3);
  AnswerWrong();
  const auto red = Is(ColorToPixel(RGB(255, 0, 0)));
  const auto white = Is(ColorToPixel(clWhite));
  for (int frame = 1; frame <= 84; ++frame) {
    Frames(1);
    const bool isRed = frame <= 20 || (frame - 21) / 21 % 2 == 1;
    EXPECT_EQ(BoundsOf(Back(), kAbovePrompt, red).has_value(), isRed) << "frame " << frame;
    EXPECT_EQ(BoundsOf(Back(), kAbovePrompt, white).has_value(), !isRed) << "frame " << frame;
    if (frame == 1 || frame == 21) {
      TPixelImage expected = Background(FrogPixel());
      expected = WithText(expected, "Arial", 16, true, clBlack, 112, 272, "Tekan tombol Enter...");
      expected = WithText(expected, "Arial", 16, true, clBlack, 108, 268, "Tekan tombol Enter...");
      expected = WithText(expected, "Arial", 16, true, clWhite, 110, 270, "Tekan tombol Enter...");
      expected = WithText(expected, "Arial", 50, true, isRed ? RGB(255, 0, 0) : clWhite, 80, 60, "SALAH");
      EXPECT_TRUE(SameIn(Back(), expected, kWholeBack)) << "frame " << frame;
    }
  }
}

// On a "HEBAT" screen the fireworks go on top of everything, and a spent
// one is replaced in the same frame; an empty slot stays empty.
TEST_F(ScreensTest, HebatScreenPaintsAndRenewsTheFireworks) {
  Build({RewardPicture(2, 2)});
  Quiz->SetRange(10);
  Quiz->SetState(2);
  Quiz->Asked = 10;
  Quiz->RightAnswers = 9;
  AnswerRight();
  ASSERT_EQ(Quiz->Message, "HEBAT");
  delete Quiz->Fireworks[2];
  Quiz->Fireworks[2] = nullptr;
  delete Quiz->Fireworks[1];
  Quiz->Fireworks[1] = new TFireWork(60, 60, 1, 128, 0, RGB(255, 0, 0));
  Quiz->Fireworks[1]->Particles[0]->Life = 0;
  std::vector<TPoint> starts;
  for (TFireWork* firework : Quiz->Fireworks)
    if (firework) starts.push_back({firework->Particles[0]->X, firework->Particles[0]->Y});

  Frames(1);
  EXPECT_EQ(Back().At(60, 60), ColorToPixel(RGB(255, 0, 0))) << "the spent particle's last pixel";
  ASSERT_NE(Quiz->Fireworks[1], nullptr);
  EXPECT_EQ(Quiz->Fireworks[1]->Particles.size(), 300u) << "a new firework, not yet painted";
  EXPECT_EQ(Quiz->Fireworks[2], nullptr);
  // Two of three particles have not moved: their pixels mark the start.
  EXPECT_EQ(Back().At(starts[0].X, starts[0].Y), ColorToPixel(Quiz->Fireworks[0]->Color));
  EXPECT_EQ(Back().At(starts[2].X, starts[2].Y), ColorToPixel(Quiz->Fireworks[3]->Color));
}

// Without the back buffer's device context a screen makes its copies and
// steps its animation, but writes nothing.
TEST_F(ScreensTest, WithoutADeviceContextScreensDrawTheirPicturesOnly) {
  Build({RewardPicture(40, 30)});
  const auto textColour = [](std::uint32_t p) { return p == 0 || p == 0xFFFFFF || p == 0xFF0000; };
  const TRect picture = {0, 0, 399, 299};
  for (std::uint32_t state : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("state " + std::to_string(state));
    Quiz->SetRange(1000);
    Quiz->SetState(2);
    Quiz->FirstOperand = 40;
    Quiz->ShownFirst = 10;
    Quiz->Asked = 10;
    Quiz->RightAnswers = 9;
    if (state == 4) AnswerRight();
    if (state == 5) AnswerWrong();
    Quiz->SetState(state);
    const std::int32_t ticks = Quiz->AnimTicks;
    ASSERT_EQ(Video->SetSize(BackWidth, BackHeight), DD_OK);
    HDC held = nullptr;
    ASSERT_EQ(Video->GetBackBuffer()->GetDC(&held), DD_OK);
    Quiz->Paint();
    EXPECT_EQ(Video->GetBackBuffer()->ReleaseDC(held), DD_OK) << "the quiz left the device context alone";
    EXPECT_FALSE(BoundsOf(Back(), picture, textColour)) << RectText(BoundsOf(Back(), picture, textColour));
    EXPECT_NE(BoundsOf(Back(), picture, Is(PixelOf(state >= 2 && state <= 3 ? Quiz->FramePicture
                                                                              : Quiz->Backgrounds[2]))),
              std::nullopt);
    if (state == 2 || state == 3) {
      EXPECT_EQ(Quiz->ShownFirst, 20) << "the numbers still roll";
    }
    if (state >= 4) {
      EXPECT_EQ(Quiz->AnimTicks, ticks + 1) << "the animation still runs";
    }
  }
  // No back buffer at all: the copies are refused, nothing else happens.
  Video->BackBuffer.Reset();
  for (std::uint32_t state = 0; state <= 5; ++state) {
    Quiz->SetState(state);
    Quiz->Paint();
  }
}

}  // namespace
