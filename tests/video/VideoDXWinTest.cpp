// The presenter's copies: keyed and opaque copies onto the back buffer, edge
// clipping, retries of a busy blitter, failures, and the copy to the screen.
#include <memory>

#include "Picture.h"
#include "UDDErrors.h"
#include "USurfaceDX.h"
#include "UVideoDXWin.h"
#include "VideoTestSupport.h"

using namespace videotest;

namespace {

// Each test starts with a black 60 by 40 back buffer placed at the window's own screen position
// and a 50 by 80 sprite. Because the sprite is taller than the buffer, copies of the whole sprite
// need SetSize first.
class PresenterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Starts as a failure, so the check below passes only when the constructor has reported
    // success itself.
    HRESULT result = DDERR_GENERIC;
    Video = std::make_unique<TVideoDXWin>(&Log, &Window, 60, 40, 100, 50, result);
    ASSERT_EQ(result, DD_OK);
    TPixelImage image = PatternImage(50, 80, 1);
    image.At(0, 0) = 0;  // black: left out by keyed copies
    const TPicture picture(image);
    Sprite.reset(Video->AddSurface("Sprite.bmp", 50, 80, &picture));
    ASSERT_TRUE(Sprite);
    // Taken after the set-up has written its own log lines, so LinesFrom(Start) holds just what
    // the test's calls add.
    Start = Log->Lines.size();
  }
  void TearDown() override {
    // The surface goes first, then the presenter, then the base. The base deletes the log whose
    // address the presenter was given and expects no live DirectDraw object, so leaving these to
    // the members' destructors would be too late.
    Sprite.reset();
    Video.reset();
    EngineTest::TearDown();
  }
  const TPixelImage& Back() const { return Video->GetBackBuffer()->Pixels(); }
  // A reference copy straight through DirectDraw onto a fresh surface of the back buffer's size.
  TPixelImage Reference(const TRect& d, const TRect& s, bool keyed) {
    // Works on the sprite's surface without the presenter's clipping, logging or retries, so
    // callers pass rectangles that are already clipped. The matching size lets whole pixel arrays
    // be compared, and the result is a copy because the surface is released on return.
    TComPtr<IDirectDrawSurface7> surface;
    DDSURFACEDESC2 desc;
    desc.dwSize = DDSURFACEDESC2::RecordSize;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(Back().Width);
    desc.dwHeight = static_cast<DWORD>(Back().Height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    EXPECT_EQ(Video->DirectDraw->CreateSurface(&desc, surface.Receive(), nullptr), DD_OK);
    EXPECT_EQ(surface->Blt(&d, Sprite->Surface.Get(), &s, keyed ? DDBLT_KEYSRC : 0, nullptr), DD_OK);
    return surface->Pixels();
  }

  TFakeWindow Window{{100, 50}, 60, 40};
  std::unique_ptr<TVideoDXWin> Video;
  std::unique_ptr<TSurfaceDX> Sprite;
  std::size_t Start = 0;
};

TEST(ClipRects, MovesLeftAndTopEdgesOntoTheSurface) {
  struct Case {
    TRect d, s, clippedD, clippedS;
  };
  // An overhang is taken off the source's edge, which stops at 0: left -10 turns source left 15
  // into 5, and top -7 turns source top 10 into 3, but source left 0 stays 0. The last case lies
  // wholly off the left side and comes out with left 0 and right -20, an inverted rectangle.
  const Case cases[] = {
      // The source stays whole and is squeezed into the visible part.
      {{-10, 5, 30, 40}, {0, 0, 40, 35}, {0, 5, 30, 40}, {0, 0, 40, 35}},
      {{-10, 5, 30, 40}, {15, 0, 55, 35}, {0, 5, 30, 40}, {5, 0, 55, 35}},
      {{3, -7, 30, 40}, {0, 10, 40, 35}, {3, 0, 30, 40}, {0, 3, 40, 35}},
      {{-5, -5, 45, 75}, {0, 0, 50, 80}, {0, 0, 45, 75}, {0, 0, 50, 80}},
      // Edges at or above 0, and right or bottom edges, are left alone.
      {{0, 0, 500, 500}, {2, 3, 4, 5}, {0, 0, 500, 500}, {2, 3, 4, 5}},
      {{-50, 1, -20, 2}, {0, 0, 30, 1}, {0, 1, -20, 2}, {0, 0, 30, 1}},
  };
  for (const Case& c : cases) {
    // ClipRects changes both rectangles in place; the table keeps the originals for the failure
    // messages.
    TRect d = c.d, s = c.s;
    TVideoDX::ClipRects(d, s);
    EXPECT_EQ(d, c.clippedD) << c.d.Left << "," << c.d.Top;
    EXPECT_EQ(s, c.clippedS) << c.d.Left << "," << c.d.Top;
  }
}

TEST_F(PresenterTest, DrawIsKeyedAndClippedAtTheLeftAndTop) {
  ASSERT_EQ(Video->Draw({-5, -5, 45, 75}, Sprite.get(), {0, 0, 50, 80}), DDERR_INVALIDRECT)
      << "75 is below the 40-row back buffer";
  // With 80 rows the bottom edge 75 fits, so clipping left and top is enough to make the same call
  // succeed.
  ASSERT_EQ(Video->SetSize(60, 80), DD_OK);
  ASSERT_EQ(Video->Draw({-5, -5, 45, 75}, Sprite.get(), {0, 0, 50, 80}), DD_OK);
  // The source edges are already 0 and cannot move further, so all 50 by 80 pixels are squeezed
  // into 45 by 75.
  EXPECT_EQ(Back().Pixels, Reference({0, 0, 45, 75}, {0, 0, 50, 80}, true).Pixels);
  EXPECT_EQ(Back().At(0, 0), 0u) << "the black key pixel is left out";
  EXPECT_EQ(Back().At(50, 10), 0u) << "right of the copy";
}

TEST_F(PresenterTest, DrawAllCopiesEveryPixelUnclipped) {
  ASSERT_EQ(Video->DrawAll({0, 0, 20, 10}, Sprite.get(), {0, 0, 20, 10}), DD_OK);
  EXPECT_EQ(Back().Pixels, Reference({0, 0, 20, 10}, {0, 0, 20, 10}, false).Pixels);
  const std::size_t start = Log->Lines.size();
  // A left edge of -1 is passed on as it is, which makes the copy fail. The log line therefore
  // shows the caller's own numbers, where Draw would show clipped ones.
  EXPECT_EQ(Video->DrawAll({-1, 0, 19, 10}, Sprite.get(), {0, 0, 20, 10}), DDERR_INVALIDRECT);
  EXPECT_EQ(LinesFrom(start), (std::vector<std::string>{
                                  "(Rectangle Invalid) => VideoDXWin->DrawAll D= [-1,0][19,10] S= [0,0][20,10]"}));
}

TEST_F(PresenterTest, DrawAtIsDrawOfTheWholeSurface) {
  struct Case {
    int x, y;
    HRESULT expected;
  };
  // On 60 by 70, (-3,-20) gives right 47 and bottom 60, which fit once clipped. (5,2) ends at row
  // 82, past the bottom. (-60,-90) ends at (-10,-10), so clipping to 0 leaves an inverted
  // rectangle.
  const Case cases[] = {{-3, -20, DD_OK}, {5, 2, DDERR_INVALIDRECT}, {-60, -90, DDERR_INVALIDRECT}};
  for (const Case& c : cases) {
    ASSERT_EQ(Video->SetSize(60, 70), DD_OK);
    std::size_t start = Log->Lines.size();
    EXPECT_EQ(Video->DrawAt(c.x, c.y, Sprite.get()), c.expected) << c.x;
    // Has to be a copy: Back() refers to the current back buffer, and the next SetSize replaces
    // it.
    const TPixelImage viaDrawAt = Back();
    const std::vector<std::string> linesViaDrawAt = LinesFrom(start);

    // Gives the second way the same black start, so the comparison cannot be fooled by pixels left
    // from the first.
    ASSERT_EQ(Video->SetSize(60, 70), DD_OK);
    start = Log->Lines.size();
    EXPECT_EQ(Video->Draw({c.x, c.y, c.x + 50, c.y + 80}, Sprite.get(), {0, 0, 50, 80}), c.expected);
    EXPECT_EQ(Back().Pixels, viaDrawAt.Pixels) << c.x;
    EXPECT_EQ(LinesFrom(start), linesViaDrawAt) << c.x;
  }
  ASSERT_EQ(Video->SetSize(60, 70), DD_OK);
  std::size_t start = Log->Lines.size();
  // The failure is logged under Draw's name, with a rectangle built from the surface's size: 5 +
  // 50 = 55 and 2 + 80 = 82.
  EXPECT_EQ(Video->DrawAt(5, 2, Sprite.get()), DDERR_INVALIDRECT);
  EXPECT_EQ(LinesFrom(start), (std::vector<std::string>{
                                  "(Rectangle Invalid) => VideoDXWin->Draw D= [5,2][55,82] S= [0,0][50,80]"}));
}

TEST_F(PresenterTest, BusyBlitterIsAskedAgainWithALinePerAttempt) {
  // Two attempts fail and the third succeeds, so two lines are expected. They carry the same text
  // as a refused rectangle and show the left edge after clipping, 0 and not -2.
  TDDrawDisplay::Instance().FailNextBlts(2);
  EXPECT_EQ(Video->Draw({-2, 0, 8, 10}, Sprite.get(), {0, 0, 10, 10}), DD_OK);
  const std::string line = "(Rectangle Invalid) => VideoDXWin->Draw D= [0,0][8,10] S= [0,0][10,10]";
  EXPECT_EQ(LinesFrom(Start), (std::vector<std::string>{line, line}));
  EXPECT_EQ(Back().At(7, 9), Reference({0, 0, 8, 10}, {0, 0, 10, 10}, true).At(7, 9));

  TDDrawDisplay::Instance().FailNextBlts(3);
  const std::size_t start = Log->Lines.size();
  EXPECT_EQ(Video->Flip(), DD_OK);
  std::vector<std::string> expected;
  // Flip reports a busy blitter with the four-line block for each attempt, unlike Draw's single
  // line.
  for (int i = 0; i < 3; ++i) Append(expected, {kErrorTop, "TVideoDXWin", kStillDrawingText, kErrorBottom});
  EXPECT_EQ(LinesFrom(start), expected);
  // The failed attempts do not count as window changes; only the copy that succeeds does.
  EXPECT_EQ(Window.Changes, 1);
  EXPECT_EQ(Window.Client.At(7, 9), Back().At(7, 9));
}

TEST_F(PresenterTest, FlipCopiesTheBackBufferToTheWindowOnce) {
  ASSERT_EQ(Video->DrawAll({0, 0, 50, 40}, Sprite.get(), {0, 0, 50, 40}), DD_OK);
  Video->SetOrigin(98, 51);  // two columns left of and one row below the client area
  EXPECT_EQ(Video->Flip(), DD_OK);
  EXPECT_EQ(Window.Changes, 1);
  // Client position is back buffer position plus origin minus (100,50). Origin (98,51) shifts by
  // (-2,+1), so back pixel (2,0) lands on (0,1) and (49,38) on (47,39), the last client row.
  EXPECT_EQ(Window.Client.At(0, 1), Back().At(2, 0));
  EXPECT_EQ(Window.Client.At(47, 39), Back().At(49, 38));
  EXPECT_EQ(Window.Client.At(0, 0), 0u) << "above the copy";
  EXPECT_EQ(Log->Lines.size(), Start);

  // Any other failure is tried once, logged once and returned.
  ASSERT_EQ(Video->Clipper->SetHWnd(0, nullptr), DD_OK);
  EXPECT_EQ(Video->Flip(), DDERR_NOCLIPLIST);
  EXPECT_EQ(LinesFrom(Start), ErrorBlock(DDResultDescription(DDERR_NOCLIPLIST)));
  // Still the count from the first Flip: the failed copy leaves the window alone.
  EXPECT_EQ(Window.Changes, 1);
}

TEST_F(PresenterTest, NoBackBufferMeansNoDrawing) {
  TDDrawDisplay::Instance().FailNextCreateSurfaces(1);
  // A failed SetSize does not keep the old back buffer, even when the size asked for is the same.
  EXPECT_EQ(Video->SetSize(60, 40), DDERR_OUTOFMEMORY);
  EXPECT_EQ(Log->Lines.size(), Start) << "SetSize logs nothing";
  EXPECT_EQ(Video->GetBackBuffer(), nullptr);
  const std::vector<std::string> block = ErrorBlock(DDResultDescription(DDERR_INVALIDOBJECT));
  struct Case {
    const char* what;
    // Lambdas without captures convert to plain function pointers, so one table can drive calls
    // with different parameters.
    HRESULT (*call)(TVideoDXWin&, TSurfaceDX*);
  };
  const Case cases[] = {
      {"Draw", [](TVideoDXWin& v, TSurfaceDX* s) { return v.Draw({0, 0, 1, 1}, s, {0, 0, 1, 1}); }},
      {"DrawAll", [](TVideoDXWin& v, TSurfaceDX* s) { return v.DrawAll({0, 0, 1, 1}, s, {0, 0, 1, 1}); }},
      {"DrawAt", [](TVideoDXWin& v, TSurfaceDX* s) { return v.DrawAt(0, 0, s); }},
      {"Flip", [](TVideoDXWin& v, TSurfaceDX*) { return v.Flip(); }},
  };
  for (const Case& c : cases) {
    const std::size_t start = Log->Lines.size();
    EXPECT_EQ(c.call(*Video, Sprite.get()), DDERR_INVALIDOBJECT) << c.what;
    EXPECT_EQ(LinesFrom(start), block) << c.what;
  }
  EXPECT_EQ(Window.Changes, 0);
}

TEST_F(PresenterTest, EmptyEntriesAreRefusedWithoutATrace) {
  EXPECT_EQ(Video->Draw({0, 0, 1, 1}, nullptr, {0, 0, 1, 1}), DDERR_INVALIDPARAMS);
  EXPECT_EQ(Video->DrawAll({0, 0, 1, 1}, nullptr, {0, 0, 1, 1}), DDERR_INVALIDPARAMS);
  EXPECT_EQ(Video->DrawAt(0, 0, nullptr), DDERR_INVALIDPARAMS);
  // CopySurface returns nothing, so the unchanged log and the black back buffer are the evidence
  // that it did nothing.
  Video->CopySurface(nullptr, Sprite.get());
  EXPECT_EQ(Log->Lines.size(), Start);
  EXPECT_EQ(Back().Pixels, std::vector<std::uint32_t>(60 * 40, 0u));
}

TEST_F(PresenterTest, SetSizeAlwaysReplacesTheBackBuffer) {
  // Leaves coloured pixels behind, so the black buffer afterwards proves that SetSize makes a new
  // one even for an unchanged size.
  ASSERT_EQ(Video->DrawAll({0, 0, 10, 10}, Sprite.get(), {0, 0, 10, 10}), DD_OK);
  ASSERT_EQ(Video->SetSize(60, 40), DD_OK);
  EXPECT_EQ(Back().Pixels, std::vector<std::uint32_t>(60 * 40, 0u)) << "a new, black back buffer";
  ASSERT_EQ(Video->SetSize(408, 345), DD_OK);
  EXPECT_EQ(Back().Width, 408);
  EXPECT_EQ(Back().Height, 345);
  EXPECT_EQ(Video->Width, 408);
  EXPECT_EQ(Log->Lines.size(), Start);
}

TEST_F(PresenterTest, CopySurfaceLeavesOutTheLastRowAndColumn) {
  std::unique_ptr<TSurfaceDX> target(Video->AddSurface("Target.bmp", 4, 3, nullptr));
  ASSERT_TRUE(target);
  Video->CopySurface(Sprite.get(), target.get());
  const TPixelImage expected = [&] {
    TPixelImage image(4, 3);
    // The copy takes 49 by 79 source pixels to 3 by 2 target pixels. Multiplying before dividing
    // gives source columns 0, 16 and 32 and rows 0 and 39; the target's fourth column and third
    // row stay black.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        image.At(x, y) = Sprite->Surface->Pixels().At(x * 49 / 3, y * 79 / 2);
    return image;
  }();
  EXPECT_EQ(target->Surface->Pixels().Pixels, expected.Pixels);

  const std::size_t start = Log->Lines.size();
  TDDrawDisplay::Instance().FailNextBlts(1);
  Video->CopySurface(Sprite.get(), target.get());
  EXPECT_EQ(LinesFrom(start), ErrorBlock(kStillDrawingText)) << "no retry";
}

}  // namespace
