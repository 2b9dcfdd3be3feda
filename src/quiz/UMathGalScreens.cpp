// The quiz's screens: what each state draws into the back buffer and how its
// animation advances by one step per painted frame.
#include <array>

#include "Graphics.h"
#include "SysUtils.h"
#include "UBackBufferCanvas.h"
#include "UMathGal.h"
#include "USurfaceDX.h"
#include "UVideoDXWin.h"

namespace {

// Every background copy covers this rectangle, source and destination alike.
constexpr TRect kFullScreen = {0, 0, 399, 299};
constexpr std::int32_t kCentreX = 200;
constexpr std::int32_t kCentreY = 150;
// Half extents, measured from the centre: the finished opening spans 0 to 400 across and 0 to 300
// down.
constexpr std::int32_t kIntroEndWidth = 200;
constexpr std::int32_t kIntroEndHeight = 150;

// By RangeIndex: the question's size on one line, the line under a column.
constexpr std::array<int, 4> kLineQuestionSize = {35, 25, 22, 20};
// Measured leftwards from x = 250, so range 100 gets a line from 150 to 250.
constexpr std::array<int, 4> kColumnLineLength = {55, 100, 120, 160};

// Offsets of the shaking message by AnimValue.
constexpr std::array<int, 5> kShakeX = {-8, 8, 0, 0, 0};
// Read together with kShakeX: left 8, right 8, centre, up 6, centre.
constexpr std::array<int, 5> kShakeY = {0, 0, 0, -6, 0};
constexpr std::int32_t kShakeSteps = 5;
constexpr std::int32_t kShakeFrames = 8;   // a step is shown for this many frames plus one
constexpr std::int32_t kGrowSteps = 16;    // 25 up to 55 points
constexpr std::int32_t kGrowFrames = 2;
// The colour switches before the text is drawn, so the first red lasts 20 frames and every later
// colour 21.
constexpr std::int32_t kBlinkFrames = 20;

// The reward picture stands with its bottom-left corner on this point.
constexpr std::int32_t kRewardLeft = 20;
constexpr std::int32_t kRewardBottom = 280;

// The right edge of the numbers in the column layout.
constexpr int kColumnRight = 240;

const std::string kArial = "Arial";
const std::string kArialBlack = "Arial Black";
const std::string kMenuTitle = "Pilihlah model hitungan :";
const std::string kQuestionTitle = "Berapa hasil dari :";
const std::string kPrompt = "Tekan tombol Enter...";
const std::string kWrongMessage = "SALAH";

void SetFont(TCanvas& canvas, const std::string& name, int size, bool bold) {
  canvas.Font.Name = name;
  canvas.Font.Size = size;
  canvas.Font.Style = bold ? TFontStyles{fsBold} : TFontStyles{};
}

void TextOutRight(TCanvas& canvas, int right, int y, const std::string& text) {
  // The width is measured in the canvas's current font, so name, size and style must be set before
  // the call.
  canvas.TextOut(right - canvas.TextWidth(text), y, text);
}

// One roll step of a shown number toward its target: by 100 while more than
// 100 away, by 10 while more than 10 away, then by 1.
std::uint16_t RollToward(std::uint16_t shown, std::uint16_t target) {
  if (shown == target) return shown;
  const int distance = shown < target ? target - shown : shown - target;
  // The step is never larger than the distance, so the number cannot overshoot. From 0 to 347 it
  // takes three steps of 100, four of 10 and seven of 1, 14 frames in all.
  const int step = distance > 100 ? 100 : distance > 10 ? 10 : 1;
  return static_cast<std::uint16_t>(shown < target ? shown + step : shown - step);
}

}  // namespace

void TMathGal::Paint() {
  if (Video == nullptr) return;
  switch (State) {
    case 0: PaintIntro(); break;
    case 1: PaintMenu(); break;
    case 2:
      ResumeState = State;
      // Must come before the painter, whose roll step may complete the numbers one frame before
      // they are drawn complete.
      NoteQuestionShown();
      PaintLineQuestion();
      break;
    case 3:
      ResumeState = State;
      NoteQuestionShown();
      PaintColumnQuestion();
      break;
    case 4: PaintRight(); break;
    case 5: PaintWrong(); break;
    default: break;
  }
}

std::string TMathGal::ScoreLineText() const {
  // The question on screen is in Asked but not yet judged, hence the extra 1: at question 5 with 3
  // right, 5 - 3 - 1 gives 1 wrong.
  return "Soal " + IntToStr(Asked) + "    Benar " + IntToStr(RightAnswers) + "    Salah " +
         IntToStr(static_cast<long long>(Asked) - RightAnswers - 1);
}

void TMathGal::DrawBackground(TSurfaceDX* surface) { Video->DrawAll(kFullScreen, surface, kFullScreen); }

void TMathGal::PaintIntro() {
  const TRect opening = {kCentreX - AnimValue, kCentreY - AnimTicks, kCentreX + AnimValue,
                         kCentreY + AnimTicks};
  // Source and destination are the same rectangle, so the picture is uncovered from the centre and
  // not stretched.
  Video->DrawAll(opening, Backgrounds[RangeIndex], opening);
  // The half width grows from 10 to 200, which takes 191 frames; the half height reaches 150
  // sooner and waits there.
  if (AnimValue >= kIntroEndWidth) {
    ++State;
    // Zeroed before NewQuestion, which raises Asked to 1 for the first question.
    Asked = 0;
    RightAnswers = 0;
    NewQuestion();
  } else {
    ++AnimValue;
  }
  if (AnimTicks < kIntroEndHeight) ++AnimTicks;
}

void TMathGal::PaintMenu() {
  DrawBackground(Backgrounds[RangeIndex]);
  {
    // The inner block ends the canvas before the menu picture is drawn through Video. The other
    // screens likewise finish their surface drawing before they open a canvas.
    TBackBufferCanvas screen(*Video);
    screen.Canvas.Brush.Style = bsClear;
    SetFont(screen.Canvas, kArialBlack, 15, true);
    screen.Canvas.Font.Color = clWhite;
    screen.Canvas.TextOut(50, 50, kMenuTitle);
  }
  if (SelectPicture == nullptr) return;
  const std::int32_t w = SelectPicture->Width;
  const std::int32_t h = SelectPicture->Height;
  Video->Draw({50, 80, 50 + w, 80 + h}, SelectPicture, {0, 0, w, h});
}

void TMathGal::PaintScoreLine(TCanvas& canvas) {
  canvas.Font.Style = {};
  canvas.Font.Size = 12;
  const std::string text = ScoreLineText();
  // Centred with the size set above: on a width of 400, a text 180 wide starts at 200 - 90 = 110.
  // The font name is left to the caller.
  canvas.TextOut(Video->Width / 2 - canvas.TextWidth(text) / 2, 38, text);
}

void TMathGal::RollNumbers() {
  ShownFirst = RollToward(ShownFirst, FirstOperand);
  ShownSecond = RollToward(ShownSecond, SecondOperand);
}

bool TMathGal::NumbersArrived() const {
  return ShownFirst == FirstOperand && ShownSecond == SecondOperand;
}

void TMathGal::PaintLineQuestion() {
  DrawBackground(FramePicture);
  TBackBufferCanvas screen(*Video);
  screen.Canvas.Brush.Style = bsClear;
  TCanvas& canvas = screen.Canvas;
  canvas.Font.Name = kArialBlack;
  PaintScoreLine(canvas);
  canvas.Font.Style = {fsBold};
  canvas.Font.Size = kLineQuestionSize[RangeIndex];
  canvas.TextOut(50, 150,
                 IntToStr(ShownFirst) + OperatorText + IntToStr(ShownSecond) + " = " + Answer);
  // Rolls after drawing, so the frame shows the numbers from before the step. With 6 shown and 7
  // wanted, this frame still draws 6 but already adds the title below.
  RollNumbers();
  if (NumbersArrived()) {
    canvas.Font.Size = 18;
    canvas.TextOut(50, 120, kQuestionTitle);
  }
}

void TMathGal::PaintColumnQuestion() {
  DrawBackground(FramePicture);
  TBackBufferCanvas screen(*Video);
  screen.Canvas.Brush.Style = bsClear;
  TCanvas& canvas = screen.Canvas;
  canvas.Font.Name = kArialBlack;
  canvas.Pen.Width = 4;
  PaintScoreLine(canvas);
  canvas.Font.Style = {fsBold};
  canvas.Font.Size = 40;
  // Both operands and the answer end at the same right edge, which keeps units under units; the
  // answer grows to the left as digits are typed.
  TextOutRight(canvas, kColumnRight, 75, IntToStr(ShownFirst));
  TextOutRight(canvas, kColumnRight, 120, IntToStr(ShownSecond));
  canvas.MoveTo(250 - kColumnLineLength[RangeIndex], 185);
  canvas.LineTo(250, 185);
  // Starts where the numbers end, so the operator stands to their right.
  canvas.TextOut(kColumnRight, 144, OperatorText);
  TextOutRight(canvas, kColumnRight, 185, Answer);
  RollNumbers();
  if (NumbersArrived()) {
    canvas.Font.Size = 18;
    canvas.TextOut(50, 55, kQuestionTitle);
  }
}

void TMathGal::PaintPrompt(TCanvas& canvas) {
  canvas.Font.Size = 16;
  canvas.Font.Color = clBlack;
  // Two black copies, 2 pixels down-right and up-left, go under the white text as an edge that
  // keeps it readable on a picture. Size 16 and white stay set for whatever is drawn next.
  canvas.TextOut(112, 272, kPrompt);
  canvas.TextOut(108, 268, kPrompt);
  canvas.Font.Color = clWhite;
  canvas.TextOut(110, 270, kPrompt);
}

void TMathGal::DrawReward() {
  TSurfaceDX* reward = RewardIndex < Rewards.size() ? Rewards[RewardIndex] : nullptr;
  if (reward == nullptr) return;
  const std::int32_t w = reward->Width;
  const std::int32_t h = reward->Height;
  // The left and bottom edges are fixed, so the picture shrinks towards that corner. A 100 by 80
  // reward first fills x 20 to 220 and y 120 to 280; its height settles after 40 frames and its
  // width after 50.
  Video->Draw({kRewardLeft, kRewardBottom - (RewardExtraH + h), kRewardLeft + RewardExtraW + w,
               kRewardBottom},
              reward, {0, 0, w - 1, h - 1});
}

void TMathGal::PaintMessage(TCanvas& canvas) {
  canvas.Font.Color = clWhite;
  if (MessageStyle == 0) {
    canvas.Font.Size = 55;
    // AnimValue indexes the offset tables, so a value outside 0 to 4 draws the message without an
    // offset.
    const bool inTable = AnimValue >= 0 && AnimValue < kShakeSteps;
    const int dx = inTable ? kShakeX[static_cast<std::size_t>(AnimValue)] : 0;
    const int dy = inTable ? kShakeY[static_cast<std::size_t>(AnimValue)] : 0;
    canvas.TextOut(70 + dx, 60 + dy, Message);
    if (AnimTicks >= kShakeFrames) {
      AnimTicks = 0;
      AnimValue = AnimValue + 1 >= kShakeSteps ? 0 : AnimValue + 1;
    } else {
      ++AnimTicks;
    }
  } else {
    canvas.Font.Size = 25 + 2 * AnimValue;
    // Moves 4 pixels left for each 2 points of growth, so the text spreads both ways: 25 points at
    // x = 140, 55 points at x = 80. Each size stays for three frames, then the cycle starts again.
    canvas.TextOut(140 - 4 * AnimValue, 100, Message);
    if (AnimTicks >= kGrowFrames) {
      AnimTicks = 0;
      AnimValue = AnimValue + 1 >= kGrowSteps ? 0 : AnimValue + 1;
    } else {
      ++AnimTicks;
    }
  }
}

void TMathGal::PaintRight() {
  DrawBackground(Backgrounds[RangeIndex]);
  DrawReward();
  // Reduced after drawing, so the first frame shows the full double size. Each extent stops on its
  // own.
  if (RewardExtraW > 0) RewardExtraW -= 2;
  if (RewardExtraH > 0) RewardExtraH -= 2;
  TBackBufferCanvas screen(*Video);
  screen.Canvas.Brush.Style = bsClear;
  TCanvas& canvas = screen.Canvas;
  // Passes the current size back unchanged, since the prompt and the message each set their own.
  SetFont(canvas, kArial, canvas.Font.Size, true);
  PaintPrompt(canvas);
  PaintMessage(canvas);
  // The counts do not change on this screen, so the test gives the same result as when the answer
  // was scored. Fireworks still in their slots afterwards wait unpainted until the next perfect
  // run or FreeAll frees them.
  if (IsPerfectRun()) PaintFireworks(canvas);
}

void TMathGal::PaintWrong() {
  DrawBackground(Backgrounds[RangeIndex]);
  TBackBufferCanvas screen(*Video);
  screen.Canvas.Brush.Style = bsClear;
  TCanvas& canvas = screen.Canvas;
  SetFont(canvas, kArial, canvas.Font.Size, true);
  PaintPrompt(canvas);
  canvas.Font.Size = 50;
  if (AnimTicks >= kBlinkFrames) {
    AnimTicks = 0;
    AnimValue = static_cast<std::int32_t>(AnimValue == static_cast<std::int32_t>(kWrongRed) ? clWhite
                                                                                           : kWrongRed);
  } else {
    ++AnimTicks;
  }
  // Set after PaintPrompt, which leaves the font white.
  canvas.Font.Color = static_cast<TColor>(AnimValue);
  canvas.TextOut(80, 60, kWrongMessage);
}
