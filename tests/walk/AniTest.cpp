// The walking child: its steps through the two walking cycles, standing and
// facing the viewer, and drawing the current frame.
#include <memory>
#include <string>
#include <vector>

#include "DDrawDisplay.h"
#include "SysUtils.h"
#include "UAni.h"
#include "USurfaceDX.h"
#include "WalkTestSupport.h"

using namespace walktest;

namespace {

// Frame k is (2 + k mod 3) x 3 pixels, distinct, with a black top-left pixel.
TPixelImage FrameImage(int k) {
  TPixelImage image = videotest::PatternImage(2 + k % 3, 3, static_cast<std::uint32_t>(k + 1));
  image.At(0, 0) = 0;
  return image;
}

std::vector<TPixelImage> FrameImages(int count) {
  std::vector<TPixelImage> frames;
  for (int k = 0; k < count; ++k) frames.push_back(FrameImage(k));
  return frames;
}

class AniTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    MakePresenter(20, 10);
    videotest::WriteBundle("Kid.VKT", FrameImages(15));
  }
};

TEST_F(AniTest, StepsStandAndReset) {
  // R StepRight, L StepLeft, S Stand, X Reset; the frame after each call.
  struct Case {
    std::string calls;
    std::vector<int> frames;
    int direction, step;
  };
  const Case cases[] = {
      {"RRRRRRRR", {2, 3, 4, 5, 6, 7, 1, 2}, 2, 1},  // a seven-frame cycle
      {"LLLLLLLL", {9, 10, 11, 12, 13, 14, 8, 9}, 1, 1},
      {"RRRL", {2, 3, 4, 12}, 1, 4},                 // turning round keeps the cycle going
      {"LLR", {9, 10, 4}, 2, 3},
      {"RRSR", {2, 3, 1, 2}, 2, 1},                  // standing restarts the cycle
      {"LLS", {9, 10, 8}, 1, 0},
      {"S", {0}, 0, 0},                              // a new child faces the viewer
      {"RS", {2, 1}, 2, 0},                          // how the game window starts it
      {"RRXS", {2, 3, 0, 0}, 0, 0},                  // standing after Reset keeps frame 0
      {"LX", {9, 0}, 0, 0},
  };
  // The steps draw nothing: one frame is enough.
  videotest::WriteBundle("One.VKT", FrameImages(1));
  for (const Case& c : cases) {
    TAni child("One.VKT", Video.get());
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
      switch (c.calls[i]) {
        case 'R': child.StepRight(); break;
        case 'L': child.StepLeft(); break;
        case 'S': child.Stand(); break;
        case 'X': child.Reset(); break;
      }
      EXPECT_EQ(child.Frame, c.frames[i]) << c.calls << " after call " << i + 1;
    }
    EXPECT_EQ(child.Direction, c.direction) << c.calls;
    EXPECT_EQ(child.Step, c.step) << c.calls;
  }
}

TEST_F(AniTest, PaintDrawsTheFrameAtItsOwnSizeWithBlackTransparent) {
  struct Case {
    std::string calls;
    int frame, x, y;
  };
  const Case cases[] = {
      {"", 0, 5, 4},   // 2 x 3
      {"RS", 1, 5, 4}, // 3 x 3
      {"R", 2, 5, 4},  // 4 x 3, same corner
      {"L", 9, 0, 7},  // 2 x 3 at the bottom-left corner
  };
  for (const Case& c : cases) {
    TAni child("Kid.VKT", Video.get());
    for (char call : c.calls) call == 'R' ? child.StepRight() : call == 'L' ? child.StepLeft() : child.Stand();
    ASSERT_EQ(child.Frame, c.frame);
    FillBack(kMarker);
    child.Paint(c.x, c.y);
    const TPixelImage frame = FrameImage(c.frame);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        const int fx = x - c.x, fy = y - c.y;
        const bool inside = frame.Contains(fx, fy) && frame.At(fx, fy) != 0;
        EXPECT_EQ(Back().At(x, y), inside ? frame.At(fx, fy) : kMarker)
            << "frame " << c.frame << ", pixel " << x << "," << y;
      }
  }
}

TEST_F(AniTest, PaintDrawsNothingForAFrameThatIsNotThere) {
  // A bundle of three frames, and one whose first surface could not be created.
  videotest::WriteBundle("Short.VKT", FrameImages(3));
  TAni shortChild("Short.VKT", Video.get());
  shortChild.StepRight();
  shortChild.StepRight();
  shortChild.StepRight();
  ASSERT_EQ(shortChild.Frame, 4);
  TDDrawDisplay::Instance().FailNextCreateSurfaces(1);
  TAni emptyFirst("Short.VKT", Video.get());
  ASSERT_EQ(emptyFirst.Frames.size(), 3u);
  ASSERT_EQ(emptyFirst.Frames[0], nullptr);

  FillBack(kMarker);
  const std::size_t lines = Log->Lines.size();
  shortChild.Paint(0, 0);
  emptyFirst.Paint(0, 0);
  for (std::uint32_t p : Back().Pixels) ASSERT_EQ(p, kMarker);
  EXPECT_EQ(Log->Lines.size(), lines) << "no copy was tried";
}

TEST_F(AniTest, ABundleThatCannotBeReadFailsTheConstructorAndFreesItsFrames) {
  try {
    TAni child("Missing.VKT", Video.get());
    FAIL() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file Missing.VKT");
  }

  // Two good pictures, then a damaged one.
  std::vector<std::uint8_t> bytes = videotest::BmpBytes(FrameImage(0));
  const std::vector<std::uint8_t> second = videotest::BmpBytes(FrameImage(1));
  bytes.insert(bytes.end(), second.begin(), second.end());
  bytes.insert(bytes.end(), {'B', 'M', 1, 2, 3});
  videotest::WriteFileBytes("Damaged.VKT", bytes);
  const int before = TDDrawDisplay::Instance().LiveSurfaceCount();
  EXPECT_THROW(TAni("Damaged.VKT", Video.get()), Exception);
  EXPECT_EQ(TDDrawDisplay::Instance().LiveSurfaceCount(), before) << "the two frames read were freed";
}

}  // namespace
