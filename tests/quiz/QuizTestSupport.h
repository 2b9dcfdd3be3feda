#pragma once
// Shared pieces of the quiz's tests: a main screen stand-in that records the
// quiz's calls, the quiz's picture files made in a scratch folder, and a quiz
// built over a presenter on a fake window.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Graphics.h"
#include "RtlSystem.h"
#include "SysUtils.h"
#include "UKidList.h"
#include "UMathGal.h"
#include "UMathGalHost.h"
#include "USurfaceDX.h"
#include "UVideoDXWin.h"
#include "VideoTestSupport.h"

namespace quiztest {

using namespace videotest;

// Records every call in order; PlayMusic can be made to fail as a missing
// song line or an unplayable file does.
class TFakeHost : public TMathGalHost {
 public:
  TFakeHost() { Kids.SelectPlayer("Ani"); }
  std::string SongName(std::uint8_t i) const override { return "song" + std::to_string(i) + ".ogg"; }
  void PlayMusic(const std::string& file) override {
    Calls.push_back("music " + file);
    if (FailMusic) throw Exception("The specified device is not open or is not recognized by MCI.");
  }
  void PlaySound(const std::string& file) override { Calls.push_back("sound " + file); }
  void StopMusic() override { Calls.push_back("stop music"); }
  TKidList& Roster() override { return Kids; }

  TKid& Player() { return Kids.Items(Kids.Current); }

  TKidList Kids;
  std::vector<std::string> Calls;
  bool FailMusic = false;
};

// Colours of the fixture pictures (0x00RRGGBB), none of which the screens'
// texts or fireworks produce.
constexpr std::uint32_t kFrogPixel = 0x204060;
constexpr std::uint32_t kFramePixel = 0xC8C8C8;
constexpr std::uint32_t kSelectPixel = 0x3050A0;
constexpr std::uint32_t kRewardPixel = 0x00A000;
constexpr std::uint32_t kRewardEdgePixel = 0xA000A0;  // last column and row of a reward

inline TPixelImage Solid(int width, int height, std::uint32_t pixel) { return TPixelImage(width, height, pixel); }

inline void WriteJpeg(const std::string& name, const TPixelImage& image) {
  WriteFileBytes(name, EncodeJpeg(image, 95));
}

// A reward picture whose last column and row have their own colour.
inline TPixelImage RewardPicture(int width, int height) {
  TPixelImage image = Solid(width, height, kRewardPixel);
  for (int y = 0; y < height; ++y) image.At(width - 1, y) = kRewardEdgePixel;
  for (int x = 0; x < width; ++x) image.At(x, height - 1) = kRewardEdgePixel;
  return image;
}

// Every file the quiz reads, in the working folder.
inline void WriteQuizFiles(const std::vector<TPixelImage>& rewards) {
  WriteBundle("Reward.VKT", rewards);
  WriteJpeg("Frog.jpg", Solid(400, 300, kFrogPixel));
  WriteJpeg("Cat.jpg", Solid(320, 240, 0x604020));
  WriteJpeg("Girl.jpg", Solid(400, 300, 0x206040));
  WriteJpeg("caravan.jpg", Solid(400, 300, 0x402060));
  TPixelImage select = Solid(120, 50, kSelectPixel);
  select.At(0, 0) = 0;  // black: transparent on the menu
  WriteFileBytes("Select.bmp", BmpBytes(select));
  WriteJpeg("Frame.jpg", Solid(400, 300, kFramePixel));
}

// The smallest rectangle holding every pixel of image inside area that
// matches; none when no pixel matches.
inline std::optional<TRect> BoundsOf(const TPixelImage& image, const TRect& area,
                                     const std::function<bool(std::uint32_t)>& match) {
  std::optional<TRect> bounds;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) {
      if (!match(image.At(x, y))) continue;
      if (!bounds) bounds = TRect{x, y, x + 1, y + 1};
      bounds->Left = std::min(bounds->Left, x);
      bounds->Top = std::min(bounds->Top, y);
      bounds->Right = std::max(bounds->Right, x + 1);
      bounds->Bottom = std::max(bounds->Bottom, y + 1);
    }
  return bounds;
}

inline std::function<bool(std::uint32_t)> Is(std::uint32_t pixel) {
  return [pixel](std::uint32_t p) { return p == pixel; };
}

// Whether two images agree on every pixel of the area.
inline bool SameIn(const TPixelImage& a, const TPixelImage& b, const TRect& area) {
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

inline std::string RectText(const std::optional<TRect>& r) {
  if (!r) return "none";
  return std::to_string(r->Left) + "," + std::to_string(r->Top) + "," + std::to_string(r->Right) + "," +
         std::to_string(r->Bottom);
}

// A quiz over a presenter whose back buffer is BackWidth x BackHeight, built
// from the files above in a fresh working folder; the clock is fixed.
class QuizTest : public EngineTest {
 protected:
  static constexpr int BackWidth = 420;
  static constexpr int BackHeight = 320;

  void SetUp() override {
    EngineTest::SetUp();
    SetTimeOfDayClock([] { return 43200000u; });
    HRESULT result = DDERR_GENERIC;
    Video = std::make_unique<TVideoDXWin>(&Log, &Window, BackWidth, BackHeight, 0, 0, result);
    ASSERT_EQ(result, DD_OK);
  }
  void TearDown() override {
    Quiz.reset();
    Video.reset();
    SetTimeOfDayClock({});
    EngineTest::TearDown();
  }
  void Build(const std::vector<TPixelImage>& rewards = {RewardPicture(100, 60)}) {
    WriteQuizFiles(rewards);
    Quiz = std::make_unique<TMathGal>(Video.get(), Host);
  }
  // Paints count frames as the game window does: the back buffer is set up
  // again (and so cleared to black) before each one.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(Video->SetSize(BackWidth, BackHeight), DD_OK);
      Quiz->Paint();
    }
  }
  // Runs the intro to its end: the menu shows with the first question.
  void PassIntro() {
    Quiz->SetState(0);
    Frames(191);
    ASSERT_EQ(Quiz->State, 1u);
  }
  void AnswerRight() {
    Quiz->Answer = IntToStr(Quiz->Expected);
    Quiz->CheckAnswer();
  }
  void AnswerWrong() {
    Quiz->Answer = IntToStr(Quiz->Expected + 1);
    Quiz->CheckAnswer();
  }
  const TPixelImage& Back() const { return Video->GetBackBuffer()->Pixels(); }
  // A copy of the back buffer's current pixels with text drawn by a canvas
  // set up as given: what a screen should show.
  TPixelImage WithText(const TPixelImage& base, const std::string& font, int size, bool bold, TColor color,
                       int x, int y, const std::string& text) {
    TPixelImage image = base;
    TDeviceContext dc(&image);
    TCanvas canvas(&dc);
    canvas.Brush.Style = bsClear;
    canvas.Font.Name = font;
    canvas.Font.Size = size;
    canvas.Font.Style = bold ? TFontStyles{fsBold} : TFontStyles{};
    canvas.Font.Color = color;
    canvas.TextOut(x, y, text);
    return image;
  }

  TFakeWindow Window{{0, 0}, BackWidth, BackHeight};
  TFakeHost Host;
  std::unique_ptr<TVideoDXWin> Video;
  std::unique_ptr<TMathGal> Quiz;
};

}  // namespace quiztest
