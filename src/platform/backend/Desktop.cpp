/*
 * Keeps the windows in a map by id and their stacking order in a separate vector, bottom first,
 * and composes them in software into one image. Create, Destroy and Raise keep the two in step, so
 * walks over the order may look ids up with at(). Hit testing goes through the order from the top
 * and drawing from the bottom, both with the same outer and close button rectangles, so a click
 * lands on what is seen.
 */
#include "Desktop.h"

#include <algorithm>
#include <utility>

#include "FontEngine.h"
#include "Win1252.h"

namespace {

constexpr std::uint32_t DesktopPixel = 0x3A6EA5;   // blue-grey desktop
constexpr std::uint32_t FacePixel = 0xF0F0F0;      // the frame's face
constexpr std::uint32_t EdgePixel = 0x404040;      // the frame's outer line
constexpr std::uint32_t CaptionPixel = 0x1F4E8C;   // the title bar
constexpr std::uint32_t TitlePixel = 0xFFFFFF;
constexpr std::uint32_t ClosePixel = 0xC42B1C;     // the close button
constexpr int CaptionInset = 3;                     // title bar inside the top frame
constexpr int CloseWidth = 24;

// Rectangles that do not meet give an inverted result, not one set to zero: 0 to 10 against 20 to
// 30 gives left 20 and right 10. ViewBounds therefore tests for sizes of zero or less.
TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

// Right and bottom are exclusive, so rectangles that touch share no pixel.
bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// Mixes each channel by coverage, 0 to 255, rounding down: 31 under 255 at coverage 128 gives (31
// * 127 + 255 * 128) / 255 = 143.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over, int coverage) {
  auto channel = [&](int shift) {
    const int a = static_cast<int>((under >> shift) & 0xFF);
    const int b = static_cast<int>((over >> shift) & 0xFF);
    return static_cast<std::uint32_t>((a * (255 - coverage) + b * coverage) / 255) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace

TDesktop::TDesktop(int width, int height) : Image(width, height, DesktopPixel) {}

TBackendWindow TDesktop::Create(const TWindowOptions& options) {
  const TBackendWindow id = NextWindow++;
  Windows[id].Options = options;
  Order.push_back(id);
  // Raise finds the window through the map, so the entry must exist by now. It moves the id from
  // the end to its proper place and marks the desktop dirty.
  Raise(id);
  return id;
}

void TDesktop::Destroy(TBackendWindow window) {
  if (Windows.erase(window) == 0) return;
  std::erase(Order, window);
  Dirty = true;
}

TDesktop::TWindow* TDesktop::Find(TBackendWindow window) {
  auto found = Windows.find(window);
  return found == Windows.end() ? nullptr : &found->second;
}

const TDesktop::TWindow* TDesktop::Find(TBackendWindow window) const {
  auto found = Windows.find(window);
  return found == Windows.end() ? nullptr : &found->second;
}

void TDesktop::Raise(TBackendWindow window) {
  const TWindow* w = std::as_const(*this).Find(window);
  if (!w) return;
  // Removed before the position is looked up, because erasing would invalidate that iterator.
  std::erase(Order, window);
  // Above every window of its kind: a window that stays on top goes to the
  // very top, another just below the lowest window that stays on top.
  auto position = Order.end();
  if (!w->Options.StayOnTop) {
    // With the order 1, 2, 3, where 3 stays on top, raising 1 gives 2, 1, 3. Changing StayOnTop
    // alone moves nothing; the window has to be raised for the order to follow.
    position = std::find_if(Order.begin(), Order.end(),
                            [this](TBackendWindow id) { return Windows.at(id).Options.StayOnTop; });
  }
  Order.insert(position, window);
  Dirty = true;
}

// A framed client of 100 by 50 at (10, 30) gives 6, 6, 114, 84 as left, top, right and bottom.
TRect TDesktop::OuterRect(const TWindow& w) {
  TRect r{w.X, w.Y, w.X + w.Options.ClientWidth, w.Y + w.Options.ClientHeight};
  if (w.Options.Framed) {
    r.Left -= FrameSide;
    r.Right += FrameSide;
    r.Top -= FrameCaption;
    r.Bottom += FrameSide;
  }
  return r;
}

// Measured from the outer rectangle: with its top at 6 and right at 114, the button runs from 86
// to 110 and from 10 to 26.
TRect TDesktop::CloseButtonRect(const TWindow& w) {
  const TRect outer = OuterRect(w);
  const int top = outer.Top + CaptionInset + 1;
  return {outer.Right - FrameSide - CloseWidth, top, outer.Right - FrameSide,
          outer.Top + FrameCaption - CaptionInset - 1};
}

std::vector<TBackendWindow> TDesktop::TopFirst() const { return {Order.rbegin(), Order.rend()}; }

TDesktop::THit TDesktop::HitTest(int x, int y) const {
  for (TBackendWindow id : TopFirst()) {
    const TWindow& w = Windows.at(id);
    if (!w.Visible || !Inside(OuterRect(w), x, y)) continue;
    THit hit;
    hit.Window = id;
    // Relative to the client corner even on the frame, so a point on the title bar has a negative
    // Y.
    hit.X = x - w.X;
    hit.Y = y - w.Y;
    const TRect client{w.X, w.Y, w.X + w.Options.ClientWidth, w.Y + w.Options.ClientHeight};
    // Without a frame the client and outer rectangles are the same, so the frame parts below are
    // reached for framed windows only.
    if (Inside(client, x, y)) {
      hit.Part = TPart::Client;
    } else if (Inside(CloseButtonRect(w), x, y)) {
      // Tested before the caption, whose strip contains the button.
      hit.Part = TPart::CloseButton;
    } else if (y < w.Y && y >= OuterRect(w).Top + CaptionInset) {
      // Takes in more than the painted bar: also the strip between it and the client area, out to
      // both sides.
      hit.Part = TPart::Caption;
    } else {
      hit.Part = TPart::Frame;
    }
    return hit;
  }
  return {};
}

TRect TDesktop::ViewBounds(bool topmostAlone) const {
  const TRect whole{0, 0, Image.Width, Image.Height};
  TRect bounds{};
  bool any = false;
  for (TBackendWindow id : TopFirst()) {
    const TWindow& w = Windows.at(id);
    if (!w.Visible) continue;
    const TRect outer = Intersect(OuterRect(w), whole);
    // A window wholly off the desktop neither stretches the bounds nor counts as the topmost one.
    if (outer.Width() <= 0 || outer.Height() <= 0) continue;
    if (!any && topmostAlone && w.Options.StayOnTop) return outer;
    bounds = any ? TRect{std::min(bounds.Left, outer.Left), std::min(bounds.Top, outer.Top),
                         std::max(bounds.Right, outer.Right), std::max(bounds.Bottom, outer.Bottom)}
                 : outer;
    any = true;
  }
  return any ? bounds : whole;
}

void TDesktop::FillRect(const TRect& rect, std::uint32_t pixel) {
  const TRect r = Intersect(rect, {0, 0, Image.Width, Image.Height});
  for (int y = r.Top; y < r.Bottom; ++y) std::fill(Image.Row(y) + r.Left, Image.Row(y) + r.Right, pixel);
}

// Repaints everything whether or not Dirty is set; NeedsDrawing tells a caller when that can be
// spared. The result refers to the desktop's own image, which the next call overwrites.
const TPixelImage& TDesktop::Draw() {
  std::fill(Image.Pixels.begin(), Image.Pixels.end(), DesktopPixel);
  for (TBackendWindow id : Order) {
    const TWindow& w = Windows.at(id);
    if (w.Visible) DrawWindow(w);
  }
  Dirty = false;
  return Image;
}

void TDesktop::DrawWindow(const TWindow& w) {
  const TRect outer = OuterRect(w);
  // The frame fills the whole outer rectangle, so it must come before the client pixels.
  if (w.Options.Framed) DrawFrame(w, outer);
  const TRect client{w.X, w.Y, w.X + w.Options.ClientWidth, w.Y + w.Options.ClientHeight};
  // Client pixels not presented yet show as the frame's face.
  FillRect(client, FacePixel);
  // The presented image can differ in size from the client area, so just the part both cover is
  // copied and the rest keeps the face colour.
  const TRect shown = Intersect(Intersect(client, {w.X, w.Y, w.X + w.Client.Width, w.Y + w.Client.Height}),
                                {0, 0, Image.Width, Image.Height});
  for (int y = shown.Top; y < shown.Bottom; ++y) {
    // Turns desktop coordinates back into client ones: for a window at X -10, desktop column 0
    // reads client column 10.
    const std::uint32_t* from = w.Client.Row(y - w.Y) + (shown.Left - w.X);
    std::copy(from, from + shown.Width(), Image.Row(y) + shown.Left);
  }
}

void TDesktop::DrawFrame(const TWindow& w, const TRect& outer) {
  FillRect(outer, EdgePixel);
  FillRect({outer.Left + 1, outer.Top + 1, outer.Right - 1, outer.Bottom - 1}, FacePixel);
  const TRect caption{outer.Left + CaptionInset, outer.Top + CaptionInset, outer.Right - CaptionInset,
                      outer.Top + FrameCaption - CaptionInset};
  FillRect(caption, CaptionPixel);
  DrawTitle(w, caption);
  const TRect close = CloseButtonRect(w);
  FillRect(close, ClosePixel);
  // The cross: two diagonals of 8 pixels, two pixels wide, in the middle.
  const int cx = (close.Left + close.Right) / 2 - 4;
  // For a button from 10 to 26 the middle is 18, so the cross starts at 14 and its 8 rows are
  // centred.
  const int cy = (close.Top + close.Bottom) / 2 - 4;
  for (int i = 0; i < 8; ++i) {
    for (int d = 0; d < 2; ++d) {
      FillRect({cx + i + d, cy + i, cx + i + d + 1, cy + i + 1}, TitlePixel);
      FillRect({cx + 7 - i + d, cy + i, cx + 7 - i + d + 1, cy + i + 1}, TitlePixel);
    }
  }
}

void TDesktop::DrawTitle(const TWindow& w, const TRect& caption) {
  if (w.Options.Title.empty()) return;
  TFontRequest font;
  font.Name = "Arial";
  font.Size = 9;
  font.Bold = true;
  const TTextMask& mask = FontRenderText(font, Win1252ToUtf8(w.Options.Title));
  const int left = caption.Left + 4;
  const int top = caption.Top + (caption.Height() - mask.CellHeight) / 2;
  // Ends 31 pixels before the outer right edge, where the button starts at 28, so a long title
  // stops 3 pixels short of it. The second rectangle keeps writes within the image.
  const TRect clip = Intersect({caption.Left, caption.Top, caption.Right - CloseWidth - 4, caption.Bottom},
                               {0, 0, Image.Width, Image.Height});
  for (int y = 0; y < mask.Height; ++y) {
    for (int x = 0; x < mask.Width; ++x) {
      const int px = left + mask.Left + x;
      const int py = top + mask.Top + y;
      const int coverage = mask.Coverage[static_cast<std::size_t>(y) * mask.Width + x];
      if (coverage == 0 || !Inside(clip, px, py)) continue;
      std::uint32_t& pixel = Image.At(px, py);
      pixel = Blend(pixel, TitlePixel, coverage);
    }
  }
}
