// How a form paints its background and controls into its client pixels and
// hands them to the backend.
#include <algorithm>

#include "Forms.h"

// Paints the form into Pixels and hands finished pictures to the backend. Invalidate just sets
// flags, which Update later turns into one PaintAll and one Present. Frames of the display layer
// take another path: ClientPixelsChanged ends in PresentFrame, which can swap Pixels with Shown to
// save a copy and then sets PixelsBehind. While that flag is set Pixels hold an older picture, so
// CatchUp or CatchUpOutside must run before they are drawn on.
void TForm::Invalidate() {
  NeedsPaint = true;
  // A window drawn by the display layer keeps its picture: only its controls
  // are painted again, the background just when it is shown or exposed.
  if (!DrawnDirectly) NeedsBackground = true;
}

void TForm::PaintAll(bool background) {
  ++Paints;
  CatchUp();
  if (background) std::fill(Pixels.Pixels.begin(), Pixels.Pixels.end(), ColorToPixel(FColor));
  // Walks a copy of the list, since a control's Paint may add or remove controls and so invalidate
  // iterators into Controls.
  for (TControl* control : std::vector<TControl*>(Controls)) {
    if (!control->Visible()) continue;
    TRect bounds = control->BoundsRect();
    TDeviceContext dc;
    dc.Target = &Pixels;
    dc.Origin = {bounds.Left, bounds.Top};
    dc.HasClip = true;
    // A control from x -10 to 30 may draw in columns 0 to 29. Origin stays at -10, so its own
    // coordinates don't shift.
    dc.Clip = {std::max(bounds.Left, 0), std::max(bounds.Top, 0), std::min(bounds.Right, Pixels.Width),
               std::min(bounds.Bottom, Pixels.Height)};
    if (dc.Clip.Width() <= 0 || dc.Clip.Height() <= 0) continue;
    TCanvas canvas(&dc);
    Application->SafeCall([&] { control->Paint(canvas); });
  }
  if (OnPaint) Application->SafeCall(OnPaint);
  NeedsPresent = true;
}

void TForm::Update() {
  if (NeedsPaint || NeedsBackground) {
    bool background = NeedsBackground;
    // Cleared before painting, so that an Invalidate made by a paint handler survives until the
    // next Update.
    NeedsPaint = false;
    NeedsBackground = false;
    PaintAll(background);
  }
  if (NeedsPresent && Showing) Present();
}

void TForm::Repaint() {
  NeedsPaint = true;
  NeedsBackground = true;
  Update();
}

void TForm::Present() {
  NeedsPresent = false;
  CatchUp();
  Application->Backend().Present(Window, Pixels, false);
}

TCanvas& TForm::Canvas() {
  // The caller draws after this returns; the flag makes the next Update present the result.
  NeedsPresent = true;
  CatchUp();
  return FCanvas;
}

TPixelImage& TForm::ClientPixels() {
  CatchUp();
  return Pixels;
}

TPixelImage& TForm::ClientPixelsToOverwrite(const TRect& area) {
  // The caller must fill the whole area: what it leaves out there may still show an older frame.
  CatchUpOutside(area);
  return Pixels;
}

void TForm::PresentFrame() {
  // After a size change, or for the first frame, the buffers differ in size; then the frame is
  // copied and Pixels stay current.
  if (Shown.Width == Pixels.Width && Shown.Height == Pixels.Height) {
    Shown.Pixels.swap(Pixels.Pixels);
    PixelsBehind = true;
  } else {
    Shown = Pixels;
  }
  Application->Backend().PresentKept(Window, Shown, true);
}

void TForm::PresentSameFrame() {
  if (Showing) Application->Backend().PresentUnchanged(Window);
}

void TForm::TakeFromShown(const TRect& rect) {
  const int left = std::max(rect.Left, 0), right = std::min(rect.Right, Pixels.Width);
  const int top = std::max(rect.Top, 0), bottom = std::min(rect.Bottom, Pixels.Height);
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) std::copy(Shown.Row(y) + left, Shown.Row(y) + right, Pixels.Row(y) + left);
}

void TForm::CatchUp() {
  if (!PixelsBehind) return;
  PixelsBehind = false;
  // Both images have the same size here: the flag is set after a swap of equal sizes, and
  // SetClientSize clears it.
  std::copy(Shown.Pixels.begin(), Shown.Pixels.end(), Pixels.Pixels.begin());
}

void TForm::CatchUpOutside(const TRect& area) {
  if (!PixelsBehind) return;
  const TRect a{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, Pixels.Width),
                std::min(area.Bottom, Pixels.Height)};
  if (a.Left >= a.Right || a.Top >= a.Bottom) {
    CatchUp();
    return;
  }
  PixelsBehind = false;
  const int w = Pixels.Width, h = Pixels.Height;
  // Four strips surround the area. With 320 x 240 pixels and an area from (10, 20) to (110, 70),
  // these are rows 0 to 19 and 70 to 239 in full, then columns 0 to 9 and 110 to 319 of rows 20 to
  // 69.
  TakeFromShown({0, 0, w, a.Top});
  TakeFromShown({0, a.Bottom, w, h});
  TakeFromShown({0, a.Top, a.Left, a.Bottom});
  TakeFromShown({a.Right, a.Top, w, a.Bottom});
  // The copy leaves covered parts alone.
  for (const TRect& covered : CoveredClientRects()) TakeFromShown(covered);
}

void TForm::ClientPixelsChanged() {
  DrawnDirectly = true;
  // The new picture is newer than any background; controls go on top.
  if (NeedsPaint || NeedsBackground) {
    NeedsPaint = false;
    NeedsBackground = false;
    PaintAll(false);
  }
  // PresentFrame hands over these same pixels, so Update need not present them again. A form not
  // yet on the screen is presented by Show.
  NeedsPresent = false;
  if (Showing) PresentFrame();
}
