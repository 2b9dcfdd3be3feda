/*
 * Keeps a form's state and its backend window in step, from construction through showing, modal
 * loops and focus to destruction. Changes to the window go to the backend at once, while changes
 * to the picture are marked for the next Update. Show paints and presents before the window
 * appears. SetActive and SetActiveControl share FActiveControl, the chosen control, and Entered,
 * the one that was told so; the two differ while the form is inactive. ShowModal runs its own
 * message loop, and ModalResult is how Close and other handlers end it.
 */
#include "Forms.h"

#include <algorithm>

#include "SysUtils.h"

namespace {

constexpr int FrameSide = 4;      // left, right and bottom frame of a framed window
constexpr int FrameCaption = 24;  // top frame with the title bar

TCursorShape ShapeOf(TCursor cursor) {
  switch (cursor) {
    case crHandPoint: return TCursorShape::Hand;
    case crNone: return TCursorShape::None;
    default: return TCursorShape::Arrow;
  }
}

}  // namespace

TForm::TForm() : Pixels(320, 240, ColorToPixel(clBtnFace)) {
  if (!Application) throw EInvalidOperation("A form needs the application object");
  // Points at the member, not at its pixel memory, so the canvas stays valid when SetClientSize
  // assigns a new image.
  CanvasDc.Target = &Pixels;
  FCanvas.SetHandle(&CanvasDc);
  TWindowOptions options;
  options.ClientWidth = Pixels.Width;
  options.ClientHeight = Pixels.Height;
  options.Framed = true;
  Window = Application->Backend().CreateWindow(options);
  Application->Backend().SetClientPosition(Window, ClientOrigin().X, ClientOrigin().Y);
  // Registered last: if creating the window throws, the application keeps no pointer to a
  // half-built form.
  Application->RegisterForm(this);
}

TForm::~TForm() {
  // The global is null once the application object is gone; a form that outlives it has nothing
  // left to unregister from.
  if (Application) {
    Application->UnregisterForm(this);
    Application->Backend().DestroyWindow(Window);
  }
}

// --- Settings ------------------------------------------------------------------

void TForm::SetClientSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Pixels.Width && height == Pixels.Height) return;
  Pixels = TPixelImage(width, height, ColorToPixel(FColor));
  // Shown still has the old size, so catching up from it would copy the wrong number of pixels
  // into the new image.
  PixelsBehind = false;
  Application->Backend().SetClientSize(Window, width, height);
  for (TControl* control : Controls) control->OwnerResized(width, height);
  // Set here because Invalidate leaves the background out once DrawnDirectly is set, and the new
  // image needs a full repaint.
  NeedsBackground = true;
  Invalidate();
}

void TForm::SetBorderStyle(TBorderStyle style) {
  if (style == FBorderStyle) return;
  FBorderStyle = style;
  Application->Backend().SetFramed(Window, style != bsNone);
  // The outer rectangle keeps its place; the client area moves inside it.
  Application->Backend().SetClientPosition(Window, ClientOrigin().X, ClientOrigin().Y);
}

void TForm::SetFormStyle(TFormStyle style) {
  FFormStyle = style;
  Application->Backend().SetStayOnTop(Window, style == fsStayOnTop);
}

void TForm::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  NeedsBackground = true;
  Invalidate();
}

void TForm::SetCaption(const std::string& caption) {
  FCaption = caption;
  Application->Backend().SetTitle(Window, caption);
}

void TForm::SetCursor(TCursor cursor) {
  FCursor = cursor;
  TCursorShape shape = ShapeOf(cursor);
  if (shape != ShownCursor) {
    ShownCursor = shape;
    Application->Backend().SetCursor(Window, shape);
  }
}

void TForm::SetTouchSteering(const TRect& target) {
  // A form freed after the application (at the program's end) has no window to tell.
  if (Application) Application->Backend().SetTouchSteering(Window, target);
}

// --- Geometry --------------------------------------------------------------------

int TForm::FrameLeft() const { return FBorderStyle == bsNone ? 0 : FrameSide; }
int TForm::FrameTop() const { return FBorderStyle == bsNone ? 0 : FrameCaption; }
int TForm::Width() const { return ClientWidth() + 2 * FrameLeft(); }
// The bottom frame is as thick as the side ones, hence FrameLeft. A framed form of 320 x 240
// client pixels measures 328 x 268 outside.
int TForm::Height() const { return ClientHeight() + FrameTop() + FrameLeft(); }

void TForm::SetBounds(int left, int top) {
  FLeft = left;
  FTop = top;
  Application->Backend().SetClientPosition(Window, ClientOrigin().X, ClientOrigin().Y);
}

// FLeft and FTop place the outer rectangle, while the backend is given the client corner: a framed
// form at (100, 50) has its client area at (104, 74).
TPoint TForm::ClientOrigin() const { return {FLeft + FrameLeft(), FTop + FrameTop()}; }

void TForm::CenterOnDesktop() {
  TPoint desktop = Application->Backend().DesktopSize();
  // On an 800 x 600 desktop a form of 328 x 268 goes to (236, 166). One larger than the desktop
  // gets a negative position.
  SetBounds((desktop.X - Width()) / 2, (desktop.Y - Height()) / 2);
}

// --- Showing -----------------------------------------------------------------------

void TForm::Show() {
  if (FVisible) {
    Application->Backend().FocusWindow(Window);
    return;
  }
  if (FPosition == poScreenCenter) CenterOnDesktop();
  // Set before OnShow so that a Hide from the handler takes effect; Hide returns at once on a form
  // that isn't visible.
  FVisible = true;
  // As on the original platform the show handler runs before the window
  // appears: a slow handler keeps it off the screen until it is ready.
  if (OnShow) Application->SafeCall(OnShow);
  if (!FVisible) return;  // the handler hid it again
  NeedsBackground = true;
  NeedsPaint = true;
  // Showing is still false, so this paints without presenting. Present then hands over the
  // finished picture before the window appears.
  Update();
  Showing = true;
  Present();
  Application->NoteShown(this);
  Application->Backend().ShowWindow(Window, true);
  Application->Backend().FocusWindow(Window);
}

void TForm::Hide() {
  if (!FVisible) return;
  // Both flags fall before OnHide runs, so a Hide from inside that handler does nothing.
  FVisible = false;
  Showing = false;
  Entered = nullptr;  // showing it again enters its focused control afresh
  Application->Backend().ShowWindow(Window, false);
  if (OnHide) Application->SafeCall(OnHide);
  // Without a window manager nobody gives the focus back: hand it to the
  // window that should be active now.
  if (TForm* next = Application->TopVisibleForm()) Application->Backend().FocusWindow(next->Window);
}

TModalResult TForm::ShowModal() {
  if (FVisible) throw EInvalidOperation("Cannot make a visible window modal");
  // Reset before Show, or the result of an earlier run would end this one at its first message.
  ModalResult = mrNone;
  // Pushed before Show, so IsModal already holds while OnShow runs: a Close from there sets
  // ModalResult and the loop below ends the form.
  Application->PushModal(this);
  try {
    Show();
    while (true) {
      Application->HandleMessage();
      // Tested first, so that OnClose isn't asked and can't keep the loop going when the
      // application terminates.
      if (Application->Terminated()) {
        ModalResult = mrCancel;
      } else if (ModalResult != mrNone) {
        // OnClose may refuse by setting caNone; ModalResult is then mrNone again and the loop goes
        // on.
        CloseModal();
      } else if (!FVisible) {
        ModalResult = mrCancel;
      }
      if (ModalResult != mrNone) break;
    }
  } catch (...) {
    // A halted run leaves every window as it is.
    if (!Application->Halted()) Hide();
    // The form must leave the modal stack on this path too, or it would go on holding the input.
    // The rethrow lets a halt unwind the outer loops.
    Application->PopModal();
    throw;
  }
  Hide();
  Application->PopModal();
  return ModalResult;
}

void TForm::CloseModal() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(action);
  if (action == caNone) ModalResult = mrNone;
}

bool TForm::IsModal() const {
  // Searches the whole stack, not just its top: a modal form beneath another modal form still has
  // its own loop to close it.
  return std::find(Application->ModalForms().begin(), Application->ModalForms().end(), this) !=
         Application->ModalForms().end();
}

void TForm::Close() {
  // A modal form closes from its own loop, once the current handler is done.
  if (IsModal()) {
    ModalResult = mrCancel;
    return;
  }
  TCloseAction action = caHide;
  if (OnClose) OnClose(action);
  // Just caNone is told apart; caFree and caMinimize are handled like caHide.
  if (action == caNone) return;
  if (Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

void TForm::SetActive(bool active) {
  if (active == FActive) return;
  FActive = active;
  if (active) {
    Application->NoteShown(this);
    // With no control chosen yet, the focus goes to the first visible one that can take it, in the
    // order they were added.
    if (!FActiveControl) {
      auto first = std::find_if(Controls.begin(), Controls.end(),
                                [](TControl* c) { return c->CanFocus() && c->Visible(); });
      if (first != Controls.end()) FActiveControl = *first;
    }
    // Coming back to the form does not enter its focused control again.
    if (FActiveControl && FActiveControl != Entered) {
      Entered = FActiveControl;
      FActiveControl->DoEnter();
    }
    if (FActiveControl) FActiveControl->Invalidate();
    if (OnActivate) Application->SafeCall(OnActivate);
  } else {
    // Entered is kept and no DoExit runs, which is how a return to the form can tell that the
    // control was entered before.
    if (FActiveControl) FActiveControl->Invalidate();
    if (OnDeactivate) Application->SafeCall(OnDeactivate);
  }
}

// --- Focus ---------------------------------------------------------------------------

void TForm::SetActiveControl(TControl* control) {
  if (control == FActiveControl) return;
  if (FActiveControl) FActiveControl->Invalidate();
  // Tests Entered rather than FActiveControl, because a control chosen while the form was inactive
  // was never told to enter and must not be told to exit.
  if (Entered) {
    Entered->DoExit();
    Entered = nullptr;
  }
  FActiveControl = control;
  // On an inactive form the choice is just stored; SetActive enters the control later.
  if (FActiveControl && FActive) {
    Entered = FActiveControl;
    FActiveControl->DoEnter();
    FActiveControl->Invalidate();
  }
}

void TForm::FocusNext(bool forward) {
  std::vector<TControl*> focusable;
  for (TControl* c : Controls)
    if (c->CanFocus() && c->Visible()) focusable.push_back(c);
  if (focusable.empty()) return;
  auto at = std::find(focusable.begin(), focusable.end(), FActiveControl);
  std::size_t index = at == focusable.end() ? 0 : static_cast<std::size_t>(at - focusable.begin());
  std::size_t n = focusable.size();
  // Wraps at both ends. With three controls, forward from index 2 gives 3 % 3 = 0, and back from 0
  // gives (0 + 3 - 1) % 3 = 2; adding n first keeps the unsigned index from passing below zero. If
  // the active control isn't in the list, the first one is taken in either direction.
  index = at == focusable.end() ? 0 : (forward ? index + 1 : index + n - 1) % n;
  SetActiveControl(focusable[index]);
}

void TForm::AddControl(TControl* control) {
  Controls.push_back(control);
  // A new control learns the client size at once; later changes reach it through SetClientSize.
  control->OwnerResized(ClientWidth(), ClientHeight());
  Invalidate();
}

void TForm::RemoveControl(TControl* control) {
  std::erase(Controls, control);
  // The form holds plain pointers, so each one to the leaving control must be cleared, or a later
  // event could call a control that no longer exists. Another TControl pointer added to the form
  // needs the same here. No DoExit runs.
  if (FActiveControl == control) FActiveControl = nullptr;
  if (Entered == control) Entered = nullptr;
  if (MouseCapture == control) MouseCapture = nullptr;
  if (Hovered == control) Hovered = nullptr;
  Invalidate();
}

// The rectangles may reach beyond the client area; TakeFromShown cuts them to it.
std::vector<TRect> TForm::CoveredClientRects() const {
  std::vector<TRect> covered;
  for (TControl* c : Controls)
    if (c->Visible() && c->CoversDisplay()) covered.push_back(c->BoundsRect());
  return covered;
}
