#include "Controls.h"

#include "Forms.h"

TControl::TControl(TForm* owner) : FOwner(owner) {
  if (FOwner) FOwner->AddControl(this);
}

TControl::~TControl() {
  if (FOwner) FOwner->RemoveControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  TRect bounds{left, top, left + (width > 0 ? width : 0), top + (height > 0 ? height : 0)};
  if (bounds == Bounds) return;
  Bounds = bounds;
  // What the control covered before needs the background back as well.
  if (FOwner) FOwner->Invalidate();
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  if (FOwner) FOwner->Invalidate();
}

void TControl::Invalidate() {
  if (FOwner) FOwner->Invalidate();
}

void TControl::KeyDown(std::uint16_t&, TShiftState) {}
void TControl::KeyUp(std::uint16_t&, TShiftState) {}
void TControl::KeyPress(char&) {}
void TControl::OwnerResized(int, int) {}

void TControl::MouseDown(int, int) { Pressed = true; }

void TControl::MouseUp(int x, int y) {
  bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
  bool wasPressed = Pressed;
  Pressed = false;
  if (wasPressed && inside) Clicked();
}

void TControl::Clicked() {
  if (OnClick) OnClick();
}
