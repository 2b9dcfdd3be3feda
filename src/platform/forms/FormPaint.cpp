// How a form paints its background and controls into its client pixels and
// hands them to the backend.
#include <algorithm>

#include "Forms.h"

void TForm::Invalidate() {
  NeedsPaint = true;
  // A window drawn by the display layer keeps its picture: only its controls
  // are painted again, the background just when it is shown or exposed.
  if (!DrawnDirectly) NeedsBackground = true;
}

void TForm::PaintAll(bool background) {
  if (background) std::fill(Pixels.Pixels.begin(), Pixels.Pixels.end(), ColorToPixel(FColor));
  for (TControl* control : std::vector<TControl*>(Controls)) {
    if (!control->Visible()) continue;
    TRect bounds = control->BoundsRect();
    TDeviceContext dc;
    dc.Target = &Pixels;
    dc.Origin = {bounds.Left, bounds.Top};
    dc.HasClip = true;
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
  Application->Backend().Present(Window, Pixels, false);
}

TCanvas& TForm::Canvas() {
  NeedsPresent = true;
  return FCanvas;
}

void TForm::ClientPixelsChanged() {
  DrawnDirectly = true;
  // The new picture is newer than any background; controls go on top.
  if (NeedsPaint || NeedsBackground) {
    NeedsPaint = false;
    NeedsBackground = false;
    PaintAll(false);
  }
  NeedsPresent = false;
  if (Showing) Application->Backend().Present(Window, Pixels, true);
}
