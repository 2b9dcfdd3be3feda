/*
 * Tests a DirectDraw 7 implementation whose surfaces are pixel arrays in memory: creating them,
 * copying with and without a colour key or stretching, clipping to a window, and losing and
 * restoring them. The fixture makes a DirectDraw object for each test and resets the shared
 * TDDrawDisplay before and after it, because failures asked for in advance and other settings are
 * kept there. Copies to the primary surface go through a clipper into the client image of a
 * TFakeWindow, where the tests can read them. Source pictures hold a different colour at each
 * position, so a wrong pixel also tells where it was taken from.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DDraw.h"
#include "DDrawDisplay.h"

namespace {

// A window whose client area sits at Origin on the screen.
class TFakeWindow : public TWindowHandle {
 public:
  // The client area starts in one known colour, so a pixel that still has it was not reached by a
  // copy.
  TFakeWindow(TPoint origin, int width, int height, std::uint32_t fill)
      : Origin(origin), Client(width, height, fill) {}
  TPoint ClientOrigin() const override { return Origin; }
  TPixelImage& ClientPixels() override { return Client; }
  std::vector<TRect> CoveredClientRects() const override { return Covered; }
  // Counts the announcements, so a test can tell a copy that reached the window from one that was
  // clipped away entirely.
  void ClientPixelsChanged() override { ++Changes; }

  // In screen coordinates, while Covered is in client coordinates: with Origin (100, 50), client
  // pixel (0, 6) is screen pixel (100, 56).
  TPoint Origin;
  TPixelImage Client;
  std::vector<TRect> Covered;
  int Changes = 0;
};

// A distinct, never black colour for every pixel position.
std::uint32_t Pattern(int x, int y) { return 0x100000u + static_cast<std::uint32_t>(y * 256 + x); }

constexpr std::uint32_t kBlue = 0x0000FF;  // a 0x00RRGGBB pixel

// Holds the DirectDraw object of a test and the helpers that make surfaces. Surfaces are held in
// TComPtr, so they are released when the test body ends, before TearDown counts what is left.
class DDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TDDrawDisplay::Instance().Reset();
    ASSERT_EQ(DirectDrawCreateEx(nullptr, DirectDraw.Receive(), IID_IDirectDraw7, nullptr), DD_OK);
    // Without a cooperative level CreateSurface fails with DDERR_NOCOOPERATIVELEVELSET, so this
    // has to come before any surface is made.
    ASSERT_EQ(DirectDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  }
  void TearDown() override {
    // The fixture is destroyed only after TearDown, so its own object has to be let go here;
    // otherwise it would be counted as leaked.
    DirectDraw.Reset();
    TDDrawDisplay::Instance().Reset();
    EXPECT_EQ(TDDrawDisplay::Instance().LiveObjectCount(), 0) << "a DirectDraw object leaked";
  }

  // Hands back the result instead of checking it, for the tests that expect creation to fail.
  // Tests that just need a surface use Offscreen.
  HRESULT CreateOffscreen(int width, int height, TComPtr<IDirectDrawSurface7>& surface) {
    DDSURFACEDESC2 desc;
    // The size of the record has to be filled in: a descriptor with another size is refused with
    // DDERR_INVALIDPARAMS.
    desc.dwSize = DDSURFACEDESC2::RecordSize;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    return DirectDraw->CreateSurface(&desc, surface.Receive(), nullptr);
  }
  // A failure is reported but does not stop the test; the pointer returned is then empty, which is
  // why some tests assert it before use.
  TComPtr<IDirectDrawSurface7> Offscreen(int width, int height) {
    TComPtr<IDirectDrawSurface7> surface;
    EXPECT_EQ(CreateOffscreen(width, height, surface), DD_OK);
    return surface;
  }
  // Pixel (x, y) gets Pattern(x, y): (1, 2) gets 0x100201. Colours stay distinct only while x is
  // below 256, which limits the width of test pictures.
  TComPtr<IDirectDrawSurface7> Patterned(int width, int height) {
    TComPtr<IDirectDrawSurface7> surface = Offscreen(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) surface->Pixels().At(x, y) = Pattern(x, y);
    return surface;
  }
  // Makes the primary surface and, if a window is given, ties it to that window through a clipper.
  // Only the caps flag is set: a primary surface with a width and height is refused.
  TComPtr<IDirectDrawSurface7> PrimaryOn(HWND window) {
    DDSURFACEDESC2 desc;
    desc.dwSize = DDSURFACEDESC2::RecordSize;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    TComPtr<IDirectDrawSurface7> primary;
    EXPECT_EQ(DirectDraw->CreateSurface(&desc, primary.Receive(), nullptr), DD_OK);
    if (window) {
      TComPtr<IDirectDrawClipper> clipper;
      EXPECT_EQ(DirectDraw->CreateClipper(0, clipper.Receive(), nullptr), DD_OK);
      EXPECT_EQ(clipper->SetHWnd(0, window), DD_OK);
      // The primary keeps its own reference to the clipper, so the local pointer may go at the end
      // of this block.
      EXPECT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
    }
    return primary;
  }
  // A colour key is a range from a low to a high value; giving the same colour twice makes it a
  // key of just that colour.
  static HRESULT SetKey(IDirectDrawSurface7* surface, TColor key) {
    DDCOLORKEY colorKey{key, key};
    return surface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
  }
  // The effects record passed along with DDBLT_KEYSRC. It does not replace a key set on the
  // source: a keyed copy from a source without one fails with DDERR_NOCOLORKEY although this
  // record names a colour.
  static DDBLTFX KeyFx(TColor key) {
    DDBLTFX fx;
    fx.dwSize = DDBLTFX::RecordSize;
    fx.ddckSrcColorkey = {key, key};
    return fx;
  }

  TComPtr<IDirectDraw7> DirectDraw;
};

TEST_F(DDrawTest, CreationAndItsInjectedFailure) {
  TDDrawDisplay& display = TDDrawDisplay::Instance();
  // The failure waits in the shared display and is used up by the next creation, so it has to be
  // set immediately before the call it is meant for.
  display.FailNextCreate(DDERR_NODIRECTDRAWHW);
  TComPtr<IDirectDraw7> second;
  EXPECT_EQ(DirectDrawCreateEx(nullptr, second.Receive(), IID_IDirectDraw7, nullptr),
            DDERR_NODIRECTDRAWHW);
  EXPECT_FALSE(second);
  // Only the next call fails.
  EXPECT_EQ(DirectDrawCreateEx(nullptr, second.Receive(), IID_IDirectDraw7, nullptr), DD_OK);
  EXPECT_TRUE(second);

  // A GUID that names a driver is refused; the other creations here pass null for the default one.
  const GUID driver{1, 2, 3, {}};
  TComPtr<IDirectDraw7> third;
  EXPECT_EQ(DirectDrawCreateEx(&driver, third.Receive(), IID_IDirectDraw7, nullptr),
            DDERR_INVALIDDIRECTDRAWGUID);
  // The driver is fine this time, but the interface asked for is not IID_IDirectDraw7. The pointer
  // must stay empty after both refusals.
  EXPECT_EQ(DirectDrawCreateEx(nullptr, third.Receive(), GUID{}, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_FALSE(third);
}

TEST_F(DDrawTest, NewSurfacesAreBlackOfTheRequestedSize) {
  TComPtr<IDirectDrawSurface7> surface = Offscreen(5, 3);
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->Pixels().Width, 5);
  EXPECT_EQ(surface->Pixels().Height, 3);
  // Comparing whole vectors also checks the layout: 5 x 3 gives exactly 15 pixels, with no padding
  // at the ends of rows.
  EXPECT_EQ(surface->Pixels().Pixels, std::vector<std::uint32_t>(15, 0u));
  DDPIXELFORMAT format;
  format.dwSize = DDPIXELFORMAT::RecordSize;
  EXPECT_EQ(surface->GetPixelFormat(&format), DD_OK);
  EXPECT_EQ(format.dwRGBBitCount, 32u);
}

// A back buffer is made anew for every frame, in the memory of the one
// before: it must still start black, whatever was drawn there.
TEST_F(DDrawTest, SurfacesMadeAgainAreBlackWhateverTheOneBeforeHeld) {
  // In the first round the memory may be new; the later rounds are the real test. Both surfaces of
  // a round end up holding the pattern, so whichever memory is used again has a picture in it.
  for (int frame = 0; frame < 3; ++frame) {
    TComPtr<IDirectDrawSurface7> surface = Offscreen(5, 3);
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->Pixels().Pixels, std::vector<std::uint32_t>(15, 0u)) << "frame " << frame;
    TComPtr<IDirectDrawSurface7> drawn = Patterned(5, 3);
    ASSERT_EQ(surface->Blt(nullptr, drawn.Get(), nullptr, 0, nullptr), DD_OK);
  }
  // 3 x 5 also has 15 pixels, so memory of the right length but another shape must be cleared just
  // the same.
  TComPtr<IDirectDrawSurface7> other = Offscreen(3, 5);
  EXPECT_EQ(other->Pixels().Pixels, std::vector<std::uint32_t>(15, 0u)) << "another size";
}

// A surface made again takes the memory of the one before, still holding its
// picture. Whatever the new surface is first used for sees it black, and a
// first opaque copy onto part of it leaves the rest black.
TEST_F(DDrawTest, EveryFirstUseOfASurfaceMadeAgainSeesItBlack) {
  const std::uint32_t red = 0xFF0000;
  // One way to use a surface for the first time, with the colour that each of its pixels must have
  // afterwards.
  struct TCase {
    const char* Use;
    std::function<void(IDirectDrawSurface7& fresh)> FirstUse;
    // What the fresh surface then holds: pattern / red spots / black.
    std::function<std::uint32_t(int x, int y)> Expected;
  };
  // The surfaces the cases work with are made before the loop and live through it, so a fresh
  // surface cannot be given their memory.
  TComPtr<IDirectDrawSurface7> piece = Patterned(2, 2);
  TComPtr<IDirectDrawSurface7> keyed = Offscreen(5, 3);
  // The only pixel that is not black. With black as the key, a copy writes this one alone, and the
  // other 14 show what the fresh surface held itself.
  keyed->Pixels().At(4, 2) = red;
  ASSERT_EQ(SetKey(keyed.Get(), clBlack), DD_OK);
  const DDBLTFX fx = KeyFx(clBlack);
  // The window starts blue and dest starts with a pattern, so black found in them later must have
  // come from the fresh surface.
  TFakeWindow window({0, 0}, 5, 3, kBlue);
  TComPtr<IDirectDrawSurface7> primary = PrimaryOn(&window);
  TComPtr<IDirectDrawSurface7> dest = Patterned(5, 3);
  const TCase cases[] = {
      {"opaque copy onto part",
       [&](IDirectDrawSurface7& fresh) {
         // The same size as the 2 x 2 piece, so nothing is stretched: pixel (3, 2) comes from (1,
         // 1) of the piece.
         const TRect d{2, 1, 4, 3};
         ASSERT_EQ(fresh.Blt(&d, piece.Get(), nullptr, 0, nullptr), DD_OK);
       },
       [](int x, int y) { return x >= 2 && x < 4 && y >= 1 ? Pattern(x - 2, y - 1) : 0u; }},
      {"stretched opaque copy onto part",
       [&](IDirectDrawSurface7& fresh) {
         // Twice as wide as the piece and equally high: columns 0 to 3 come from source columns 0,
         // 0, 1, 1, and each row from its own.
         const TRect d{0, 0, 4, 2};
         ASSERT_EQ(fresh.Blt(&d, piece.Get(), nullptr, 0, nullptr), DD_OK);
       },
       [](int x, int y) { return x < 4 && y < 2 ? Pattern(x / 2, y) : 0u; }},
      {"keyed copy over all of it",
       [&](IDirectDrawSurface7& fresh) {
         ASSERT_EQ(fresh.Blt(nullptr, keyed.Get(), nullptr, DDBLT_KEYSRC, &fx), DD_OK);
       },
       [red](int x, int y) { return x == 4 && y == 2 ? red : 0u; }},
      {"copied from",
       [&](IDirectDrawSurface7& fresh) {
         // Here the fresh surface is only read. If it were not cleared before that, the old
         // picture would turn up in dest.
         ASSERT_EQ(dest->Blt(nullptr, &fresh, nullptr, 0, nullptr), DD_OK);
         EXPECT_EQ(dest->Pixels().Pixels, std::vector<std::uint32_t>(15, 0u));
       },
       [](int, int) { return 0u; }},
      {"copied to the screen",
       [&](IDirectDrawSurface7& fresh) {
         ASSERT_EQ(primary->Blt(nullptr, &fresh, nullptr, 0, nullptr), DD_OK);
         EXPECT_EQ(window.Client.Pixels, std::vector<std::uint32_t>(15, 0u));
       },
       [](int, int) { return 0u; }},
      {"drawn on through a device context",
       [&](IDirectDrawSurface7& fresh) {
         HDC dc = nullptr;
         ASSERT_EQ(fresh.GetDC(&dc), DD_OK);
         // Has to be black as soon as the context is handed out, since drawing through Target goes
         // straight to the pixels.
         EXPECT_EQ(dc->Target->Pixels, std::vector<std::uint32_t>(15, 0u));
         dc->Target->At(0, 0) = red;
         ASSERT_EQ(fresh.ReleaseDC(dc), DD_OK);
       },
       [red](int x, int y) { return x == 0 && y == 0 ? red : 0u; }},
  };
  for (const TCase& c : cases) {
    Patterned(5, 3).Reset();  // leaves its picture in the kept memory
    TComPtr<IDirectDrawSurface7> fresh = Offscreen(5, 3);
    // Nothing may read the pixels of fresh before this call, or it would no longer be the first
    // use. An ASSERT that fails in the lambda leaves only the lambda, so the comparison below
    // still runs.
    c.FirstUse(*fresh.Get());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(fresh->Pixels().At(x, y), c.Expected(x, y)) << c.Use << " " << x << "," << y;
  }
}

TEST_F(DDrawTest, CreateSurfaceRefusals) {
  struct Case {
    const char* what;
    DWORD size, flags, caps, width, height;
    HRESULT expected;
  };
  const DWORD sized = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  const DWORD offscreen = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  // Each row spoils one part of a descriptor that would otherwise be accepted, so the error can be
  // traced to that part. The caps flag missing and caps that are not known give the same error.
  const Case cases[] = {
      {"wrong record size", 100, sized, offscreen, 4, 4, DDERR_INVALIDPARAMS},
      {"no caps flag", 124, DDSD_WIDTH | DDSD_HEIGHT, offscreen, 4, 4, DDERR_INVALIDCAPS},
      {"size missing", 124, DDSD_CAPS, offscreen, 4, 4, DDERR_INVALIDPARAMS},
      {"zero width", 124, sized, offscreen, 0, 4, DDERR_INVALIDPARAMS},
      {"too wide", 124, sized, offscreen, 70000, 4, DDERR_TOOBIGWIDTH},
      {"too high", 124, sized, offscreen, 4, 70000, DDERR_TOOBIGHEIGHT},
      {"sized primary", 124, sized, DDSCAPS_PRIMARYSURFACE, 4, 4, DDERR_INVALIDPARAMS},
      {"unknown caps", 124, sized, 0x10, 4, 4, DDERR_INVALIDCAPS},
  };
  for (const Case& c : cases) {
    DDSURFACEDESC2 desc;
    desc.dwSize = c.size;
    desc.dwFlags = c.flags;
    desc.ddsCaps.dwCaps = c.caps;
    desc.dwWidth = c.width;
    desc.dwHeight = c.height;
    TComPtr<IDirectDrawSurface7> surface;
    EXPECT_EQ(DirectDraw->CreateSurface(&desc, surface.Receive(), nullptr), c.expected) << c.what;
    EXPECT_FALSE(surface) << c.what;
  }

  // A second object on which SetCooperativeLevel is never called. The descriptor is a valid one
  // for a primary surface, so only the missing level can be the reason for the refusal.
  TComPtr<IDirectDraw7> uncooperative;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, uncooperative.Receive(), IID_IDirectDraw7, nullptr), DD_OK);
  DDSURFACEDESC2 desc;
  desc.dwSize = DDSURFACEDESC2::RecordSize;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  TComPtr<IDirectDrawSurface7> surface;
  EXPECT_EQ(uncooperative->CreateSurface(&desc, surface.Receive(), nullptr),
            DDERR_NOCOOPERATIVELEVELSET);
}

TEST_F(DDrawTest, OpaqueCopyPixelByPixel) {
  TComPtr<IDirectDrawSurface7> source = Patterned(4, 3);
  TComPtr<IDirectDrawSurface7> dest = Offscreen(5, 4);
  std::fill(dest->Pixels().Pixels.begin(), dest->Pixels().Pixels.end(), kBlue);
  source->Pixels().At(1, 1) = 0;  // black is copied too when no key is asked for
  // Right and bottom are not part of a rectangle: both of these are 3 x 2. Destination (2, 1)
  // takes source (1, 0), one column and one row back, and the black pixel at (1, 1) lands on (2,
  // 2).
  const TRect d{2, 1, 5, 3}, s{1, 0, 4, 2};
  ASSERT_EQ(dest->Blt(&d, source.Get(), &s, 0, nullptr), DD_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      // No test for the right side is needed, as the rectangle ends at the surface's edge, column
      // 5.
      const bool inside = x >= 2 && y >= 1 && y < 3;
      EXPECT_EQ(dest->Pixels().At(x, y), inside ? source->Pixels().At(x - 1, y - 1) : kBlue)
          << x << "," << y;
    }
}

TEST_F(DDrawTest, KeyedCopySkipsTheSourcesOwnKey) {
  TComPtr<IDirectDrawSurface7> source = Patterned(3, 2);
  TComPtr<IDirectDrawSurface7> dest = Offscreen(3, 2);
  std::fill(dest->Pixels().Pixels.begin(), dest->Pixels().Pixels.end(), kBlue);
  source->Pixels().At(0, 0) = 0;
  source->Pixels().At(2, 1) = 0xFF000000;  // only the colour bits count
  source->Pixels().At(1, 1) = 0x0000FF;    // blue pixels are copied under a black key
  ASSERT_EQ(SetKey(source.Get(), clBlack), DD_OK);
  // The effects record names another key; the source's own key wins.
  const DDBLTFX fx = KeyFx(clWhite);
  ASSERT_EQ(dest->Blt(nullptr, source.Get(), nullptr, DDBLT_KEYSRC | DDBLT_DONOTWAIT, &fx), DD_OK);
  // Both source pixels count as the black key, the second in spite of its top byte, so the blue
  // below them stays.
  EXPECT_EQ(dest->Pixels().At(0, 0), kBlue);
  EXPECT_EQ(dest->Pixels().At(2, 1), kBlue);
  EXPECT_EQ(dest->Pixels().At(1, 1), 0x0000FFu);
  EXPECT_EQ(dest->Pixels().At(1, 0), Pattern(1, 0));
  EXPECT_EQ(dest->Pixels().At(0, 1), Pattern(0, 1));

  // A non-black key: TColor red (0x0000FF) is pixel 0xFF0000.
  TComPtr<IDirectDrawSurface7> redKeyed = Patterned(1, 2);
  redKeyed->Pixels().At(0, 0) = 0xFF0000;
  ASSERT_EQ(SetKey(redKeyed.Get(), clRed), DD_OK);
  // The source is 1 x 2 and dest 3 x 2; with a null rectangle the copy would be stretched over the
  // whole surface.
  const TRect d{0, 0, 1, 2};
  ASSERT_EQ(dest->Blt(&d, redKeyed.Get(), nullptr, DDBLT_KEYSRC, &fx), DD_OK);
  // Still the blue from the start: the first copy skipped this pixel because it was black, this
  // one because it is red.
  EXPECT_EQ(dest->Pixels().At(0, 0), kBlue);
  EXPECT_EQ(dest->Pixels().At(0, 1), Pattern(0, 1));
}

TEST_F(DDrawTest, KeyedCopyFromAKeylessSourceIsRefused) {
  TComPtr<IDirectDrawSurface7> source = Patterned(2, 2);
  TComPtr<IDirectDrawSurface7> dest = Offscreen(2, 2);
  const DDBLTFX fx = KeyFx(clBlack);
  EXPECT_EQ(dest->Blt(nullptr, source.Get(), nullptr, DDBLT_KEYSRC | DDBLT_DONOTWAIT, &fx),
            DDERR_NOCOLORKEY);
  // The refusal comes before any pixel is written, so the destination keeps its first black.
  EXPECT_EQ(dest->Pixels().Pixels, std::vector<std::uint32_t>(4, 0u));
}

// The source column for a destination column is the source's left edge plus offset times source
// width divided by destination width, rounded down; rows work alike. For "three onto two, offset"
// that gives 1 + 0 * 3 / 2 = 1 and 1 + 1 * 3 / 2 = 2.
TEST_F(DDrawTest, StretchedCopiesAreNearestNeighbour) {
  struct Case {
    const char* what;
    TRect s, d;
    // expected source column for each destination column, and row for each row
    std::vector<int> columns, rows;
    bool keyed;
  };
  // In the keyed row, two source columns widen to five as 0, 0, 0, 1, 1. Source pixel (0, 2) is
  // black, so the first three stay blue and the last two get Pattern(1, 2). In "halve" the same
  // black pixel is copied, to (0, 1), because no key is asked for.
  const Case cases[] = {
      {"double", {0, 0, 2, 2}, {0, 0, 4, 4}, {0, 0, 1, 1}, {0, 0, 1, 1}, false},
      {"halve", {0, 0, 4, 4}, {0, 0, 2, 2}, {0, 2}, {0, 2}, false},
      {"three onto two, offset", {1, 1, 4, 2}, {1, 0, 3, 3}, {1, 2}, {1, 1, 1}, false},
      {"widen one row, keyed", {0, 2, 2, 3}, {0, 1, 5, 2}, {0, 0, 0, 1, 1}, {2}, true},
  };
  for (const Case& c : cases) {
    TComPtr<IDirectDrawSurface7> source = Patterned(4, 4);
    source->Pixels().At(0, 2) = 0;  // black: skipped by the keyed case
    ASSERT_EQ(SetKey(source.Get(), clBlack), DD_OK);
    TComPtr<IDirectDrawSurface7> dest = Offscreen(6, 5);
    std::fill(dest->Pixels().Pixels.begin(), dest->Pixels().Pixels.end(), kBlue);
    const DDBLTFX fx = KeyFx(clBlack);
    ASSERT_EQ(dest->Blt(&c.d, source.Get(), &c.s, c.keyed ? DDBLT_KEYSRC : 0, c.keyed ? &fx : nullptr),
              DD_OK)
        << c.what;
    // Goes over the whole surface and not just the rectangle, so a copy that writes past its edges
    // is found as well.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        std::uint32_t expected = kBlue;
        if (x >= c.d.Left && x < c.d.Right && y >= c.d.Top && y < c.d.Bottom) {
          // The lists hold positions in the source itself, already moved by its rectangle, and are
          // indexed from the destination's left and top edge.
          expected = source->Pixels().At(c.columns[x - c.d.Left], c.rows[y - c.d.Top]);
          if (c.keyed && expected == 0) expected = kBlue;
        }
        EXPECT_EQ(dest->Pixels().At(x, y), expected) << c.what << " at " << x << "," << y;
      }
  }
}

// A slight enlargement, as of a picture onto the window, is copied as long
// runs of columns; every pixel still comes from the nearest source pixel.
TEST_F(DDrawTest, SlightStretchesTakeEveryPixelFromTheNearestSourcePixel) {
  for (const bool keyed : {false, true}) {
    TComPtr<IDirectDrawSurface7> source = Patterned(40, 3);
    // One key pixel in the middle of a row, so that a run of columns has to be broken there in the
    // keyed copy. It belongs at (20, 3) of the destination: offset 18 * 40 / 41 = 17 and 2 * 3 / 4
    // = 1.
    source->Pixels().At(17, 1) = 0;
    ASSERT_EQ(SetKey(source.Get(), clBlack), DD_OK);
    TComPtr<IDirectDrawSurface7> dest = Offscreen(50, 6);
    std::fill(dest->Pixels().Pixels.begin(), dest->Pixels().Pixels.end(), kBlue);
    // 40 x 3 onto 41 x 4: the first column and the first row are doubled, and each of the others
    // is taken once.
    const TRect s{0, 0, 40, 3}, d{2, 1, 43, 5};
    const DDBLTFX fx = KeyFx(clBlack);
    ASSERT_EQ(dest->Blt(&d, source.Get(), &s, keyed ? DDBLT_KEYSRC : 0, keyed ? &fx : nullptr), DD_OK);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 50; ++x) {
        std::uint32_t expected = kBlue;
        if (x >= d.Left && x < d.Right && y >= d.Top && y < d.Bottom) {
          expected = source->Pixels().At((x - d.Left) * 40 / 41, (y - d.Top) * 3 / 4);
          if (keyed && expected == 0) expected = kBlue;
        }
        EXPECT_EQ(dest->Pixels().At(x, y), expected) << (keyed ? "keyed" : "opaque") << " at " << x << "," << y;
      }
  }
}

TEST_F(DDrawTest, RectanglesOutsideTheirSurfaceAreInvalidAndEmptyOnesCopyNothing) {
  struct Case {
    const char* what;
    TRect d, s;
    HRESULT expected;
  };
  // The source is 3 x 3 and the destination 4 x 4. A rectangle that reaches outside or is inverted
  // is an error and is not cut to fit, but one without width is accepted and does nothing.
  const Case cases[] = {
      {"destination past the right edge", {2, 0, 5, 2}, {0, 0, 3, 2}, DDERR_INVALIDRECT},
      {"destination past the bottom", {0, 3, 2, 5}, {0, 0, 2, 2}, DDERR_INVALIDRECT},
      {"destination left of 0", {-1, 0, 2, 2}, {0, 0, 3, 2}, DDERR_INVALIDRECT},
      {"source above 0", {0, 0, 2, 2}, {0, -1, 2, 1}, DDERR_INVALIDRECT},
      {"source past its right edge", {0, 0, 2, 2}, {2, 0, 4, 2}, DDERR_INVALIDRECT},
      {"inverted destination", {3, 0, 1, 2}, {0, 0, 2, 2}, DDERR_INVALIDRECT},
      {"inverted source", {0, 0, 2, 2}, {0, 2, 2, 0}, DDERR_INVALIDRECT},
      {"empty destination", {1, 1, 1, 3}, {0, 0, 2, 2}, DD_OK},
      {"empty source", {0, 0, 2, 2}, {1, 0, 1, 2}, DD_OK},
  };
  for (const Case& c : cases) {
    TComPtr<IDirectDrawSurface7> source = Patterned(3, 3);
    TComPtr<IDirectDrawSurface7> dest = Offscreen(4, 4);
    EXPECT_EQ(dest->Blt(&c.d, source.Get(), &c.s, 0, nullptr), c.expected) << c.what;
    // The source has no black pixel, so an all-black destination shows that not even the part
    // inside the surface was copied.
    EXPECT_EQ(dest->Pixels().Pixels, std::vector<std::uint32_t>(16, 0u)) << c.what;
  }
}

TEST_F(DDrawTest, CopyToThePrimaryLandsInTheClippedClientArea) {
  // Client area of 10 x 8 at screen (100, 50); a status bar covers its last two rows
  // and a control covers (7,0)-(10,2).
  TFakeWindow window({100, 50}, 10, 8, kBlue);
  window.Covered = {{0, 6, 10, 8}, {7, 0, 10, 2}};
  TComPtr<IDirectDrawSurface7> primary = PrimaryOn(&window);
  TComPtr<IDirectDrawSurface7> back = Patterned(12, 10);
  // The back buffer starts 2 columns left of and 1 row above the client area.
  const TRect d{98, 49, 110, 59}, s{0, 0, 12, 10};
  ASSERT_EQ(primary->Blt(&d, back.Get(), &s, 0, nullptr), DD_OK);
  // One copy is announced once, although the covered rectangles leave an area that is not a single
  // rectangle.
  EXPECT_EQ(window.Changes, 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool covered = y >= 6 || (x >= 7 && y < 2);
      EXPECT_EQ(window.Client.At(x, y), covered ? kBlue : Pattern(x + 2, y + 1)) << x << "," << y;
    }

  // Stretched onto the screen: a 2 x 2 source doubled over the client's top-left corner;
  // the part that falls off the client area is clipped, not refused.
  TComPtr<IDirectDrawSurface7> small = Patterned(2, 2);
  // 4 x 4 on the screen for a 2 x 2 source. Client (0, 0) is at offset (2, 2) in it, and 2 * 2 / 4
  // gives source pixel (1, 1); clipping must not move the picture.
  const TRect big{98, 48, 102, 52};
  ASSERT_EQ(primary->Blt(&big, small.Get(), nullptr, 0, nullptr), DD_OK);
  EXPECT_EQ(window.Client.At(0, 0), Pattern(1, 1));
  EXPECT_EQ(window.Client.At(1, 1), Pattern(1, 1));
  EXPECT_EQ(window.Client.At(2, 0), Pattern(4, 1)) << "outside the copy: unchanged";

  // Entirely off the client area: nothing changes, nothing is announced.
  const int changes = window.Changes;
  const TRect away{0, 0, 12, 10};
  // Being clipped away completely still counts as success, so a caller cannot tell from the result
  // that nothing was shown.
  EXPECT_EQ(primary->Blt(&away, back.Get(), &s, 0, nullptr), DD_OK);
  EXPECT_EQ(window.Changes, changes);
}

TEST_F(DDrawTest, PrimaryWithoutAWindow) {
  TComPtr<IDirectDrawSurface7> back = Patterned(4, 4);
  TComPtr<IDirectDrawSurface7> unclipped = PrimaryOn(nullptr);
  // Without a clipper the desktop is the limit, and it is a hard one: a rectangle ending at 100
  // fits, while one reaching 102 is refused instead of being clipped.
  TDDrawDisplay::Instance().SetDesktopSize(100, 100);
  const TRect inside{96, 96, 100, 100}, outside{98, 0, 102, 4};
  EXPECT_EQ(unclipped->Blt(&inside, back.Get(), nullptr, 0, nullptr), DD_OK);
  EXPECT_EQ(unclipped->Blt(&outside, back.Get(), nullptr, 0, nullptr), DDERR_INVALIDRECT);

  TComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(DirectDraw->CreateClipper(0, clipper.Receive(), nullptr), DD_OK);
  // This clipper was never given a window, so there is nothing to clip to, and the copy that
  // worked a moment ago now fails.
  ASSERT_EQ(unclipped->SetClipper(clipper.Get()), DD_OK);
  EXPECT_EQ(unclipped->Blt(&inside, back.Get(), nullptr, 0, nullptr), DDERR_NOCLIPLIST);
  // A clipper is accepted on the primary surface only; back is an off-screen one.
  EXPECT_EQ(back->SetClipper(clipper.Get()), DDERR_UNSUPPORTED);
}

TEST_F(DDrawTest, DeviceContextTargetsTheSurfaceMemory) {
  TComPtr<IDirectDrawSurface7> surface = Offscreen(3, 3);
  HDC dc = nullptr;
  ASSERT_EQ(surface->GetDC(&dc), DD_OK);
  ASSERT_NE(dc, nullptr);
  // The context points at the surface's own image and not at a copy, so what is drawn is in the
  // surface at once.
  EXPECT_EQ(dc->Target, &surface->Pixels());
  HDC second = nullptr;
  // A surface hands out one context at a time; the first has to be released before another can be
  // had.
  EXPECT_EQ(surface->GetDC(&second), DDERR_DCALREADYCREATED);
  EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
  EXPECT_EQ(surface->ReleaseDC(dc), DDERR_NODC);
}

TEST_F(DDrawTest, LostSurfacesRefuseWorkUntilRestoredBlack) {
  TFakeWindow window({0, 0}, 4, 4, kBlue);
  TComPtr<IDirectDrawSurface7> primary = PrimaryOn(&window);
  TComPtr<IDirectDrawSurface7> a = Patterned(4, 4);
  TComPtr<IDirectDrawSurface7> b = Patterned(4, 4);
  TDDrawDisplay::Instance().LoseAllSurfaces();
  // Made after the loss and therefore not lost, which gives the refusals below one working
  // partner.
  TComPtr<IDirectDrawSurface7> fresh = Patterned(4, 4);

  EXPECT_EQ(a->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(fresh->IsLost(), DD_OK);
  // A copy is refused whichever side is lost: here the destination, next the source, then the
  // primary.
  EXPECT_EQ(a->Blt(nullptr, fresh.Get(), nullptr, 0, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(fresh->Blt(nullptr, b.Get(), nullptr, 0, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(primary->Blt(nullptr, fresh.Get(), nullptr, 0, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(fresh->Pixels().At(1, 1), Pattern(1, 1)) << "a refused copy touches nothing";
  HDC dc = nullptr;
  EXPECT_EQ(a->GetDC(&dc), DDERR_SURFACELOST);
  EXPECT_EQ(dc, nullptr);

  EXPECT_EQ(a->Restore(), DD_OK);
  // Restoring brings back the memory but not the picture, so the contents have to be drawn again.
  EXPECT_EQ(a->Pixels().Pixels, std::vector<std::uint32_t>(16, 0u));
  EXPECT_EQ(a->Blt(nullptr, fresh.Get(), nullptr, 0, nullptr), DD_OK);
  EXPECT_EQ(a->Pixels().At(3, 2), Pattern(3, 2));
  EXPECT_EQ(b->IsLost(), DDERR_SURFACELOST) << "each surface is restored on its own";
  EXPECT_EQ(a->Restore(), DD_OK) << "restoring a surface that is not lost succeeds";
  EXPECT_EQ(a->Pixels().At(3, 2), Pattern(3, 2)) << "and keeps its memory";
}

TEST_F(DDrawTest, PrimaryThatCannotBeRestored) {
  TFakeWindow window({0, 0}, 2, 2, kBlue);
  TComPtr<IDirectDrawSurface7> primary = PrimaryOn(&window);
  TComPtr<IDirectDrawSurface7> back = Patterned(2, 2);
  // Holds for the primary surface alone, and until it is set again; it is not used up by one call.
  TDDrawDisplay::Instance().SetPrimaryRestoreResult(DDERR_WRONGMODE);
  TDDrawDisplay::Instance().LoseAllSurfaces();
  EXPECT_EQ(primary->Restore(), DDERR_WRONGMODE);
  // A failed Restore leaves the surface lost, so it can be tried again later, as is done below.
  EXPECT_EQ(primary->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(back->Restore(), DD_OK) << "off-screen surfaces still come back";
  TDDrawDisplay::Instance().SetPrimaryRestoreResult(DD_OK);
  EXPECT_EQ(primary->Restore(), DD_OK);
  EXPECT_EQ(primary->Blt(nullptr, back.Get(), nullptr, 0, nullptr), DD_OK);
}

TEST_F(DDrawTest, BusyBlitterAndFailingCreations) {
  TComPtr<IDirectDrawSurface7> a = Patterned(2, 2);
  TComPtr<IDirectDrawSurface7> b = Offscreen(2, 2);
  // Counts down with each copy: two are refused as busy without touching the destination, and the
  // same call then succeeds.
  TDDrawDisplay::Instance().FailNextBlts(2);
  EXPECT_EQ(b->Blt(nullptr, a.Get(), nullptr, 0, nullptr), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(b->Blt(nullptr, a.Get(), nullptr, 0, nullptr), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(b->Pixels().At(0, 0), 0u);
  EXPECT_EQ(b->Blt(nullptr, a.Get(), nullptr, 0, nullptr), DD_OK);
  EXPECT_EQ(b->Pixels().At(0, 0), Pattern(0, 0));

  TComPtr<IDirectDrawSurface7> surface;
  // With no error named, the failure is DDERR_OUTOFMEMORY; the next call names another and asks
  // for two.
  TDDrawDisplay::Instance().FailNextCreateSurfaces(1);
  EXPECT_EQ(CreateOffscreen(2, 2, surface), DDERR_OUTOFMEMORY);
  TDDrawDisplay::Instance().FailNextCreateSurfaces(2, DDERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(CreateOffscreen(2, 2, surface), DDERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(CreateOffscreen(2, 2, surface), DDERR_OUTOFVIDEOMEMORY);
  EXPECT_FALSE(surface);
  // The failures are used up, so the same request works again with nothing to reset.
  EXPECT_EQ(CreateOffscreen(2, 2, surface), DD_OK);
  EXPECT_TRUE(surface);
}

TEST_F(DDrawTest, ReferencesKeepObjectsAlive) {
  TDDrawDisplay& display = TDDrawDisplay::Instance();
  // Already includes the fixture's DirectDraw object, so the test compares differences and not
  // totals.
  const int before = display.LiveObjectCount();
  {
    // Declared before the primary and therefore destroyed after it, so the clipper never refers to
    // a window that is gone.
    TFakeWindow window({0, 0}, 2, 2, kBlue);
    TComPtr<IDirectDrawSurface7> primary = PrimaryOn(&window);  // holds its clipper
    EXPECT_EQ(display.LiveObjectCount(), before + 2);
    TComPtr<IDirectDrawSurface7> shared = Offscreen(1, 1);
    IDirectDrawSurface7* raw = shared.Get();
    // AddRef returns the new count: one for shared and one for raw. After shared lets go, raw
    // alone keeps the surface alive.
    EXPECT_EQ(raw->AddRef(), 2u);
    shared.Reset();
    // The primary and the one held by raw; the clipper is an object but not a surface.
    EXPECT_EQ(display.LiveSurfaceCount(), 2);
    // A count of 0 destroys the surface, so raw must not be used after this.
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(display.LiveSurfaceCount(), 1);
  }
  // The end of the block released the primary, and with it went the last reference to its clipper.
  EXPECT_EQ(display.LiveObjectCount(), before);
}

}  // namespace
