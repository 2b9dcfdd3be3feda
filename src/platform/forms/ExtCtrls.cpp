#include "ExtCtrls.h"

#include <limits>

#include "Forms.h"

// --- TImage ----------------------------------------------------------------------

TImage::TImage(TForm* owner) : TControl(owner) {}

TPicture& TImage::Picture() {
  Invalidate();
  return FPicture;
}

void TImage::SetStretch(bool stretch) {
  FStretch = stretch;
  Invalidate();
}

void TImage::Paint(TCanvas& canvas) {
  if (FPicture.Empty()) return;
  if (FStretch) {
    canvas.StretchDraw(TRect{0, 0, Width(), Height()}, FPicture);
  } else {
    canvas.Draw(0, 0, FPicture);
  }
}

// --- TShape ----------------------------------------------------------------------

TShape::TShape(TForm* owner) : TControl(owner) {}

TPen& TShape::Pen() {
  Invalidate();
  return FPen;
}

TBrush& TShape::Brush() {
  Invalidate();
  return FBrush;
}

void TShape::Paint(TCanvas& canvas) {
  canvas.Pen = FPen;
  canvas.Brush = FBrush;
  canvas.Rectangle(0, 0, Width(), Height());
}

// --- TTimer ----------------------------------------------------------------------

TTimer::TTimer(TForm*) {
  Restart();
  if (Application) Application->RegisterTimer(this);
}

TTimer::~TTimer() {
  if (Application) Application->UnregisterTimer(this);
}

void TTimer::Restart() { Due = (Application ? Application->Backend().TickCount() : 0) + FInterval; }

void TTimer::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  if (enabled) Restart();
}

void TTimer::SetInterval(std::uint32_t interval) {
  if (interval == FInterval) return;
  FInterval = interval;
  Restart();
}

std::uint64_t TTimer::DueTime() const {
  if (!FEnabled || FInterval == 0 || !OnTimer) return std::numeric_limits<std::uint64_t>::max();
  return Due;
}

void TTimer::Fire() {
  Restart();
  if (OnTimer && Application) Application->SafeCall(OnTimer);
}
