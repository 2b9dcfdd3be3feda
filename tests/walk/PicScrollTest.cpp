// The panorama: moving the view around the ring, the copies that compose the
// view, and the player line written over it.
#include <algorithm>
#include <memory>
#include <vector>

#include "DDrawDisplay.h"
#include "Graphics.h"
#include "SysUtils.h"
#include "UKidList.h"
#include "UPicScroll.h"
#include "USurfaceDX.h"
#include "WalkTestSupport.h"

using namespace walktest;

namespace {

class PicScrollTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    MakePresenter(6, 3);
  }
  // A scroller whose ring holds count empty entries, pictures width pixels wide.
  std::unique_ptr<TPicScroll> RingOf(std::size_t count, std::uint16_t width) {
    auto scroller = std::make_unique<TPicScroll>(Video.get(), Roster);
    scroller->Pictures.assign(count, nullptr);
    scroller->PicWidth = width;
    scroller->PicHeight = 300;
    return scroller;
  }

  TKidList Roster;
};

TEST_F(PicScrollTest, ScrollMovesAroundTheRingOnePictureAtATime) {
  struct Case {
    std::size_t pictures;
    std::uint16_t current;
    std::int32_t offset, dx;
    std::uint16_t wantCurrent;
    std::int32_t wantOffset;
  };
  const Case cases[] = {
      {5, 0, 0, -10, 4, 390},   // left from the first picture wraps to the last
      {5, 4, 390, 10, 4, 400},  // ending exactly on the width stays on the picture
      {5, 4, 400, 10, 0, 10},   // the next step crosses the seam, around the ring
      {5, 2, 0, -10, 1, 390},   // left crosses as soon as the offset falls below 0
      {5, 2, 10, -10, 2, 0},
      {5, 2, 100, 10, 2, 110},
      {5, 1, 0, 400, 1, 400},
      {5, 1, 0, -400, 0, 0},
      {1, 0, 400, 10, 0, 10},   // one picture: the next one is itself
      {1, 0, 0, -10, 0, 390},
  };
  for (const Case& c : cases) {
    auto scroller = RingOf(c.pictures, 400);
    scroller->Current = c.current;
    scroller->Offset = c.offset;
    scroller->Scroll(c.dx);
    EXPECT_EQ(scroller->Current, c.wantCurrent) << c.current << "/" << c.offset << " by " << c.dx;
    EXPECT_EQ(scroller->Offset, c.wantOffset) << c.current << "/" << c.offset << " by " << c.dx;
  }
}

TEST_F(PicScrollTest, PrevAndNextPictureWrapAround) {
  struct Case {
    std::size_t pictures;
    std::uint16_t current;
    bool next;
    std::uint16_t want;
  };
  const Case cases[] = {
      {5, 0, false, 4}, {5, 3, false, 2}, {5, 4, true, 0}, {5, 1, true, 2},
      {1, 0, false, 0}, {1, 0, true, 0},
      {0, 0, false, 65535},  // an empty ring: the count minus one, cut to 16 bits
  };
  for (const Case& c : cases) {
    auto scroller = RingOf(c.pictures, 400);
    scroller->Current = c.current;
    c.next ? scroller->NextPicture() : scroller->PrevPicture();
    EXPECT_EQ(scroller->Current, c.want) << c.pictures << " pictures, from " << c.current;
  }
}

TEST_F(PicScrollTest, AddPictureNamesTheSurfaceAfterTheFileAndTakesItsSize) {
  WriteBmp("a.bmp", videotest::PatternImage(4, 2, 1));
  WriteBmp("b.bmp", videotest::PatternImage(6, 3, 2));
  TPicScroll scroller(Video.get(), Roster);
  scroller.AddPicture("a.bmp");
  scroller.AddPicture("b.bmp");
  ASSERT_EQ(scroller.Pictures.size(), 2u);
  EXPECT_EQ(scroller.Pictures[0]->Name, "a.bmp");
  EXPECT_EQ(scroller.Pictures[1]->Name, "b.bmp");
  EXPECT_EQ(scroller.Pictures[1]->Width, 6);
  EXPECT_EQ(scroller.PicWidth, 6);
  EXPECT_EQ(scroller.PicHeight, 3);
  EXPECT_EQ(scroller.Current, 0);
  EXPECT_EQ(scroller.Offset, 0);

  // A missing file: the open error, nothing appended, the size kept.
  try {
    scroller.AddPicture("nothere.jpg");
    FAIL() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(error.Message(), "Cannot open file nothere.jpg");
  }
  EXPECT_EQ(scroller.Pictures.size(), 2u);
  EXPECT_EQ(scroller.PicWidth, 6);

  // A surface the presenter cannot create is an empty entry; the size is still taken.
  TDDrawDisplay::Instance().FailNextCreateSurfaces(1);
  scroller.AddPicture("a.bmp");
  ASSERT_EQ(scroller.Pictures.size(), 3u);
  EXPECT_EQ(scroller.Pictures[2], nullptr);
  EXPECT_EQ(scroller.PicWidth, 4);
  EXPECT_EQ(scroller.PicHeight, 2);
}

TEST_F(PicScrollTest, DestructorFreesEveryPicture) {
  WriteBmp("a.bmp", videotest::PatternImage(4, 2, 1));
  const int before = TDDrawDisplay::Instance().LiveSurfaceCount();
  {
    TPicScroll scroller(Video.get(), Roster);
    scroller.AddPicture("a.bmp");
    scroller.AddPicture("a.bmp");
    EXPECT_EQ(TDDrawDisplay::Instance().LiveSurfaceCount(), before + 2);
  }
  EXPECT_EQ(TDDrawDisplay::Instance().LiveSurfaceCount(), before);
}

// The view of pictures 4 x 2 on a 6 x 3 back buffer: each of its first four
// columns shows one column of one picture; the rest is not drawn on.
TEST_F(PicScrollTest, PaintComposesTheViewFromTwoPictures) {
  struct Column {
    int picture, column;  // picture -1: not drawn on
  };
  constexpr Column M{-1, 0};
  struct Case {
    const char* ring;  // the pictures added, by number; '-' is one whose surface fails
    std::uint16_t current;
    std::int32_t offset;
    std::vector<Column> view;  // x = 0 to 5
  };
  const std::vector<Case> cases = {
      {"012", 0, 0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, M, M}},  // one whole picture only
      {"012", 0, 1, {{0, 1}, {0, 2}, {0, 3}, {1, 0}, M, M}},
      {"012", 2, 3, {{2, 3}, {0, 0}, {0, 1}, {0, 2}, M, M}},  // the last joins the first
      {"012", 1, 4, {{2, 0}, {2, 1}, {2, 2}, {2, 3}, M, M}},  // empty first copy, whole next picture
      {"0", 0, 2, {{0, 2}, {0, 3}, {0, 0}, {0, 1}, M, M}},    // one picture wraps onto itself
      {"0-2", 0, 2, {{0, 2}, {0, 3}, M, M, M, M}},            // an empty entry is not drawn
      {"0-2", 1, 2, {M, M, {2, 0}, {2, 1}, M, M}},
      {"012", 65535, 2, {M, M, {0, 0}, {0, 1}, M, M}},        // a Current outside the ring
  };
  std::vector<TPixelImage> pictures;
  for (std::uint32_t i = 0; i < 3; ++i) {
    pictures.push_back(videotest::PatternImage(4, 2, i + 1));
    WriteBmp("p" + std::to_string(i) + ".bmp", pictures.back());
  }
  for (const Case& c : cases) {
    TPicScroll scroller(Video.get(), Roster);
    for (const char* p = c.ring; *p; ++p) {
      if (*p == '-') TDDrawDisplay::Instance().FailNextCreateSurfaces(1);
      scroller.AddPicture(std::string("p") + (*p == '-' ? '0' : *p) + ".bmp");
    }
    scroller.Current = c.current;
    scroller.Offset = c.offset;
    FillBack(kMarker);
    scroller.Paint();
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x) {
        const Column& want = c.view[static_cast<std::size_t>(x)];
        const std::uint32_t expected =
            want.picture < 0 || y >= 2 ? kMarker
                                       : pictures[static_cast<std::size_t>(want.picture)].At(want.column, y);
        EXPECT_EQ(Back().At(x, y), expected)
            << "ring " << c.ring << " at " << c.current << "/" << c.offset << ", pixel " << x << "," << y;
      }
  }
}

// A frame of the game's size: scenes 400 x 60 of one grey, over which the
// player line is written.
class PlayerLineTest : public WalkTest {
 protected:
  static constexpr std::uint32_t kGrey = 0x808080;
  void SetUp() override {
    WalkTest::SetUp();
    MakePresenter(400, 60);
    WriteBmp("scene.bmp", TPixelImage(400, 60, kGrey));
    Scroller = std::make_unique<TPicScroll>(Video.get(), Roster);
    Scroller->AddPicture("scene.bmp");
  }
  void TearDown() override {
    Scroller.reset();
    WalkTest::TearDown();
  }
  // Budi, current, in red with 42 points.
  void AddBudi() {
    Roster.SelectPlayer("Budi");
    Roster.Items(0).Color = RGB(200, 0, 0);
    Roster.Items(0).Score = 42;
  }
  bool OnlyGrey() { return std::all_of(Back().Pixels.begin(), Back().Pixels.end(), [](std::uint32_t p) { return p == kGrey; }); }

  TKidList Roster;
  std::unique_ptr<TPicScroll> Scroller;
};

TEST_F(PlayerLineTest, NameInThePlayersColourAtTenTenAndScoreInBlack) {
  AddBudi();
  FillBack(kMarker);
  Scroller->Paint();

  // The name: Arial bold 20 in the player's colour, its cell's corner at (10, 10).
  TPixelImage scratch(1, 1);
  TDeviceContext scratchDc(&scratch);
  TCanvas measure(&scratchDc);
  measure.Font.Name = "Arial";
  measure.Font.Style = {fsBold};
  measure.Font.Size = 20;
  const TRect nameCell{10, 10, 10 + measure.TextWidth("Budi"), 10 + measure.TextHeight("Budi")};
  const std::uint32_t red = ColorToPixel(RGB(200, 0, 0));
  int reds = 0, blacks = 0;
  TRect inked{400, 60, 0, 0};
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 400; ++x) {
      const std::uint32_t p = Back().At(x, y);
      ASSERT_NE(p, kMarker) << "the scene covers the frame";
      if (p == kGrey) continue;
      if (x < 280) {
        inked = {std::min(inked.Left, x), std::min(inked.Top, y), std::max(inked.Right, x + 1),
                 std::max(inked.Bottom, y + 1)};
        reds += p == red;
      } else {
        // The score: black (and its anti-aliased edges) from (280, 15) on.
        EXPECT_GE(y, 15);
        blacks += p == 0;
      }
    }
  EXPECT_GT(reds, 20);
  EXPECT_GT(blacks, 10);
  EXPECT_GE(inked.Left, nameCell.Left);
  EXPECT_GE(inked.Top, nameCell.Top);
  EXPECT_LE(inked.Right, nameCell.Right);
  EXPECT_LE(inked.Bottom, nameCell.Bottom);
  EXPECT_LT(inked.Left, nameCell.Left + 4) << "the first letter starts at the cell's left";

  // The same texts written straight onto the scene, on a transparent background.
  TPixelImage expected(400, 60, kGrey);
  TDeviceContext dc(&expected);
  TCanvas canvas(&dc);
  canvas.Brush.Style = bsClear;
  canvas.Font.Name = "Arial";
  canvas.Font.Style = {fsBold};
  canvas.Font.Size = 20;
  canvas.Font.Color = RGB(200, 0, 0);
  canvas.TextOut(10, 10, "Budi");
  canvas.Font.Size = 12;
  canvas.Font.Color = clBlack;
  canvas.TextOut(280, 15, "Nilai: 42");
  EXPECT_EQ(Back().Pixels, expected.Pixels);

  EXPECT_TRUE(DCIsFree(Video->GetBackBuffer())) << "the device context was given back";
}

TEST_F(PlayerLineTest, NoPlayerLineWithoutACurrentPlayer) {
  struct Case {
    const char* what;
    bool player;
    std::int32_t current;
  };
  const Case cases[] = {
      {"empty roster", false, 0},
      {"Current past the end", true, 1},
      {"Current negative", true, -1},
  };
  for (const Case& c : cases) {
    TKidList roster;
    if (c.player) roster.SelectPlayer("Budi");
    roster.Current = c.current;
    TPicScroll scroller(Video.get(), roster);
    scroller.AddPicture("scene.bmp");
    FillBack(kMarker);
    scroller.Paint();
    EXPECT_TRUE(OnlyGrey()) << c.what;
  }
}

TEST_F(PlayerLineTest, NoPlayerLineWhileTheBackBuffersDeviceContextIsOut) {
  AddBudi();
  FillBack(kMarker);
  {
    THeldDC held(Video->GetBackBuffer());
    Scroller->Paint();
  }
  EXPECT_TRUE(OnlyGrey()) << "the scene is drawn, the text is not";
}

TEST_F(PlayerLineTest, NothingBreaksWithoutABackBuffer) {
  AddBudi();
  TDDrawDisplay::Instance().FailNextCreateSurfaces(1);
  ASSERT_NE(Video->SetSize(400, 60), DD_OK);
  ASSERT_EQ(Video->GetBackBuffer(), nullptr);
  EXPECT_NO_THROW(Scroller->Paint());
}

TEST_F(PlayerLineTest, AnEmptyRingPaintsNothingNotEvenThePlayerLine) {
  AddBudi();
  TPicScroll empty(Video.get(), Roster);
  FillBack(kMarker);
  empty.Paint();
  EXPECT_TRUE(std::all_of(Back().Pixels.begin(), Back().Pixels.end(), [](std::uint32_t p) { return p == kMarker; }));
}

}  // namespace
