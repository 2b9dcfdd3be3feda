// How a form passes the backend's events to its handlers and controls.
#include "Forms.h"

// Routes one backend event to the form's handlers and its controls. Keys go to the form's handler
// first if KeyPreview is set or no control has the focus, then to the focused control; a form
// handler that sets key to 0 stops the trip. Mouse events go by position, with MouseCapture tying
// a release to its press. Expose paints nothing here but sets the flags that the next Update acts
// on.
void TForm::DispatchEvent(const TBackendEvent& event) {
  switch (event.Kind) {
    case TEventKind::KeyDown: HandleKeyDown(event.Key, event.Shift); break;
    case TEventKind::KeyUp: HandleKeyUp(event.Key, event.Shift); break;
    case TEventKind::Char: HandleKeyPress(event.Char); break;
    case TEventKind::MouseDown:
    case TEventKind::MouseUp:
    case TEventKind::MouseMove: HandleMouse(event); break;
    case TEventKind::Close: Close(); break;
    case TEventKind::Activate: SetActive(true); break;
    case TEventKind::Deactivate: SetActive(false); break;
    case TEventKind::Expose:
      NeedsBackground = true;
      NeedsPaint = true;
      break;
    case TEventKind::Posted:
    case TEventKind::EndSession:  // the application's, never a form's
      break;
  }
}

void TForm::HandleKeyDown(std::uint16_t key, TShiftState shift) {
  if (OnKeyDown && (KeyPreview || !FActiveControl)) {
    OnKeyDown(key, shift);
    if (key == 0) return;
  }
  if (FActiveControl) {
    FActiveControl->KeyDown(key, shift);
    if (key == 0) return;
  }
  // Reached when nobody has set key to 0, so a handler can suppress Alt+F4 and Tab. Shift+Tab
  // walks backwards.
  if (key == VK_F4 && shift.Alt && !shift.Ctrl) {
    Close();  // the system close command
  } else if (key == VK_TAB && !shift.Ctrl && !shift.Alt) {
    FocusNext(!shift.Shift);
  }
}

void TForm::HandleKeyUp(std::uint16_t key, TShiftState shift) {
  if (OnKeyUp && (KeyPreview || !FActiveControl)) {
    OnKeyUp(key, shift);
    if (key == 0) return;
  }
  if (FActiveControl) FActiveControl->KeyUp(key, shift);
}

void TForm::HandleKeyPress(char key) {
  if (OnKeyPress && (KeyPreview || !FActiveControl)) {
    OnKeyPress(key);
    if (key == 0) return;
  }
  if (FActiveControl) FActiveControl->KeyPress(key);
}

// Right and bottom edges are exclusive: a control with Left 10 and Right 20 takes x from 10 to 19,
// so neighbours that touch don't overlap.
TControl* TForm::ControlAt(int x, int y) const {
  // The control created last lies on top.
  for (auto it = Controls.rbegin(); it != Controls.rend(); ++it) {
    TControl* c = *it;
    TRect r = c->BoundsRect();
    if (c->Visible() && x >= r.Left && y >= r.Top && x < r.Right && y < r.Bottom) return c;
  }
  return nullptr;
}

void TForm::UpdateCursor(int x, int y) {
  TControl* over = ControlAt(x, y);
  TCursor cursor = over && over->Cursor() != crDefault ? over->Cursor() : FCursor;
  TCursorShape shape = cursor == crHandPoint ? TCursorShape::Hand
                       : cursor == crNone    ? TCursorShape::None
                                             : TCursorShape::Arrow;
  // The backend is told about changes of shape, not about each mouse move.
  if (shape != ShownCursor) {
    ShownCursor = shape;
    Application->Backend().SetCursor(Window, shape);
  }
}

void TForm::HandleMouse(const TBackendEvent& event) {
  UpdateCursor(event.X, event.Y);
  if (event.Kind == TEventKind::MouseMove || event.Button != 1) return;
  if (event.Kind == TEventKind::MouseDown) {
    TControl* target = ControlAt(event.X, event.Y);
    // Stored even when null, so the release of a press on bare background reaches no control.
    MouseCapture = target;
    if (!target) return;
    if (target->CanFocus()) SetActiveControl(target);
    target->MouseDown(event.X - target->Left(), event.Y - target->Top());
  } else {
    // The release goes to the pressed control even if the pointer has left it, so its coordinates
    // can lie outside: with Left 100, a release at x 90 arrives as -10.
    TControl* target = MouseCapture;
    MouseCapture = nullptr;
    if (target) target->MouseUp(event.X - target->Left(), event.Y - target->Top());
  }
}
