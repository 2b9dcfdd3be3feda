// The web page's desktop: where windows and their frames stand, what a point
// is over, the stacking order, and the pixels drawn.
#include <gtest/gtest.h>

#include "Desktop.h"

namespace {

// The tests build small desktops in memory and check geometry, hit tests, stacking and drawn
// pixels against numbers worked out by hand. Shown makes each window through Create, then writes
// its place, visibility and client picture straight into the object that Find returns. Client
// pictures have one plain colour, so a single pixel read back from Draw tells which window it came
// from. The corner pixel at 0,0 serves as the sample of bare desktop, so it has to stay uncovered
// where a test compares with it.
constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Green = 0x00FF00;

TBackendWindow Shown(TDesktop& desktop, int x, int y, int width, int height, bool framed,
                     std::uint32_t fill, bool onTop = false) {
  TWindowOptions options;
  options.Title = "Numbrina";
  options.ClientWidth = width;
  options.ClientHeight = height;
  options.Framed = framed;
  options.StayOnTop = onTop;
  const TBackendWindow id = desktop.Create(options);
  // Find gives null for an id that no longer exists; the id here has just been created, so the
  // pointer is used unchecked.
  TDesktop::TWindow& w = *desktop.Find(id);
  w.Visible = true;
  w.X = x;
  w.Y = y;
  w.Client = TPixelImage(width, height, fill);
  return id;
}

TEST(DesktopTest, FramedWindowHasSideFramesAndCaptionAroundItsClientArea) {
  TDesktop desktop(640, 480);
  const TBackendWindow id = Shown(desktop, 100, 100, 50, 40, true, Red);
  // The frame adds 4 pixels at the left, right and bottom and 24 at the top for the caption: a
  // client area from 100,100 to 150,140 gives 96, 76, 154 and 144. Right and bottom are exclusive,
  // so 149,139 is the last client pixel.
  EXPECT_EQ(TDesktop::OuterRect(*desktop.Find(id)), (TRect{96, 76, 154, 144}));
  const TPixelImage& image = desktop.Draw();
  EXPECT_EQ(image.At(100, 100), Red);
  EXPECT_EQ(image.At(149, 139), Red);
  EXPECT_NE(image.At(99, 100), Red);   // the frame
  EXPECT_NE(image.At(150, 139), Red);
  EXPECT_NE(image.At(100, 99), Red);   // the caption
  EXPECT_EQ(image.At(90, 90), image.At(0, 0));  // the bare desktop beside it
}

TEST(DesktopTest, HitsTellTheWindowPartAndClientCoordinates) {
  TDesktop desktop(640, 480);
  const TBackendWindow framed = Shown(desktop, 100, 100, 200, 100, true, Red);
  const TBackendWindow bare = Shown(desktop, 400, 300, 50, 50, false, Green);
  // The button's place is asked for, not written down, so the middle of it stays a valid test
  // point if the caption is laid out differently.
  const TRect close = TDesktop::CloseButtonRect(*desktop.Find(framed));
  struct TCase {
    int X, Y;
    TBackendWindow Window;
    TDesktop::TPart Part;
  };
  // The bare window covers 400 to 449 across, since 400 + 50 = 450 is already outside; there the
  // hit is the desktop, with window 0. The point at 98 lies between the outer edge 96 and the
  // client edge 100, hence the frame.
  const TCase cases[] = {
      {110, 120, framed, TDesktop::TPart::Client},
      {120, 90, framed, TDesktop::TPart::Caption},
      {(close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2, framed, TDesktop::TPart::CloseButton},
      {98, 150, framed, TDesktop::TPart::Frame},
      {400, 300, bare, TDesktop::TPart::Client},
      {449, 349, bare, TDesktop::TPart::Client},
      {450, 349, 0, TDesktop::TPart::Desktop},
      {10, 10, 0, TDesktop::TPart::Desktop},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
    const TDesktop::THit hit = desktop.HitTest(c.X, c.Y);
    EXPECT_EQ(hit.Window, c.Window);
    EXPECT_EQ(hit.Part, c.Part);
  }
  // Client hits are counted from the client area's corner, not the frame's: 110 - 100 = 10 and 120
  // - 100 = 20.
  const TDesktop::THit hit = desktop.HitTest(110, 120);
  EXPECT_EQ(hit.X, 10);
  EXPECT_EQ(hit.Y, 20);
}

TEST(DesktopTest, RaisedWindowCoversOthersButNotOneThatStaysOnTop) {
  TDesktop desktop(640, 480);
  const TBackendWindow low = Shown(desktop, 100, 100, 100, 100, false, Red);
  const TBackendWindow top = Shown(desktop, 150, 150, 100, 100, false, Green, true);
  const TBackendWindow other = Shown(desktop, 120, 120, 100, 100, false, 0x0000FF);
  // The list runs from the bottom up. The third window was made last, yet it goes in below the one
  // that stays on top.
  EXPECT_EQ(desktop.Stacking(), (std::vector<TBackendWindow>{low, other, top}));
  desktop.Raise(low);
  EXPECT_EQ(desktop.Stacking(), (std::vector<TBackendWindow>{other, low, top}));
  // All three windows cover 160,160, while 130,130 is outside the top one, which begins at 150, so
  // there the raised window must win over the blue one.
  EXPECT_EQ(desktop.HitTest(160, 160).Window, top);
  EXPECT_EQ(desktop.HitTest(130, 130).Window, low);
  EXPECT_EQ(desktop.Draw().At(130, 130), Red);
}

TEST(DesktopTest, HiddenAndDestroyedWindowsAreNeitherDrawnNorHit) {
  TDesktop desktop(640, 480);
  const TBackendWindow hidden = Shown(desktop, 10, 10, 20, 20, false, Red);
  const TBackendWindow gone = Shown(desktop, 100, 100, 20, 20, false, Green);
  // Hiding keeps the window and its id; only Destroy makes Find return null.
  desktop.Find(hidden)->Visible = false;
  desktop.Destroy(gone);
  EXPECT_EQ(desktop.Find(gone), nullptr);
  EXPECT_EQ(desktop.HitTest(15, 15).Window, 0u);
  EXPECT_EQ(desktop.HitTest(105, 105).Window, 0u);
  const TPixelImage& image = desktop.Draw();
  EXPECT_EQ(image.At(15, 15), image.At(0, 0));
  EXPECT_EQ(image.At(105, 105), image.At(0, 0));
}

TEST(DesktopTest, WindowPartlyOffTheDesktopAndSmallerPicturesAreClipped) {
  TDesktop desktop(64, 48);
  // The client area would reach 80,70 on a desktop of 64 by 48, so drawing has to stop at the
  // desktop's edge.
  const TBackendWindow id = Shown(desktop, 40, 30, 40, 40, false, Red);
  desktop.Find(id)->Client = TPixelImage(10, 10, Green);  // smaller than the client area
  const TPixelImage& image = desktop.Draw();
  // This is client pixel 5,5, inside the 10 by 10 picture that ends at 50,40. The next point,
  // 55,35, is client pixel 15,5 and has no picture under it.
  EXPECT_EQ(image.At(45, 35), Green);
  EXPECT_NE(image.At(55, 35), Green);  // not presented yet: the frame's face
  EXPECT_NE(image.At(55, 35), image.At(0, 0));
  EXPECT_EQ(image.At(63, 47), image.At(55, 35));
}

TEST(DesktopTest, ViewBoundsFrameTheVisibleWindowsOrTheTopmostOneKeptOnTop) {
  TDesktop desktop(640, 480);
  EXPECT_EQ(desktop.ViewBounds(false), (TRect{0, 0, 640, 480}));  // no window shown
  const TBackendWindow main = Shown(desktop, 100, 100, 200, 100, true, Red);
  const TBackendWindow box = Shown(desktop, 150, 120, 60, 30, true, Green, true);
  const TBackendWindow hidden = Shown(desktop, 0, 0, 600, 400, false, Green);
  desktop.Find(hidden)->Visible = false;
  // These are the main window's outer edges. The box's outer rectangle, 146,96 to 214,154, lies
  // within them, and the hidden window would have stretched them to 0 and 600 if it counted.
  const TRect both{96, 76, 304, 204};
  EXPECT_EQ(desktop.ViewBounds(false), both);
  EXPECT_EQ(desktop.ViewBounds(true), TDesktop::OuterRect(*desktop.Find(box)));
  // The window on top does not stay on top: every window is framed.
  desktop.Find(box)->Options.StayOnTop = false;
  desktop.Raise(main);
  EXPECT_EQ(desktop.ViewBounds(true), both);
  // A window partly off the desktop counts only with the part on it.
  desktop.Find(main)->X = -50;
  // The main window now spans -54 to 154 and is cut at 0. The right edge comes from the box, 210 +
  // 4 = 214, and top and bottom still come from the main window.
  EXPECT_EQ(desktop.ViewBounds(false), (TRect{0, 76, 214, 204}));
}

}  // namespace
