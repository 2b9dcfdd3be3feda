#pragma once
// The base of every visible control: a rectangle of its form's client area
// that the control paints itself into with a canvas.
#include <cstdint>
#include <functional>

#include "Graphics.h"
#include "Types.h"
#include "VirtualKeys.h"

class TForm;

// The mouse pointer over a form or a control. crDefault on a control means
// "as its form".
enum TCursor { crDefault, crArrow, crHandPoint, crNone };

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TControl {
 public:
  // Registers with the owner form, which paints its controls in creation
  // order and frees nothing: a control is usually a member of its form.
  explicit TControl(TForm* owner);
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  TForm* Owner() const { return FOwner; }

  // Position and size in the owner's client area.
  int Left() const { return Bounds.Left; }
  int Top() const { return Bounds.Top; }
  int Width() const { return Bounds.Width(); }
  int Height() const { return Bounds.Height(); }
  TRect BoundsRect() const { return Bounds; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor cursor) { FCursor = cursor; }

  // Mouse click (left button pressed and released over the control).
  std::function<void()> OnClick;

  // Asks the owner to repaint before its next presentation.
  void Invalidate();

  // --- Used by the form ---------------------------------------------------
  // Paints the control; the canvas's origin is the control's top-left corner
  // and drawing is clipped to the control.
  virtual void Paint(TCanvas& canvas) = 0;
  // A control that takes the keyboard focus (an edit box, a list box).
  virtual bool CanFocus() const { return false; }
  // Keys and characters that reach the focused control after the form's
  // handlers (key preview). A handler consumes a key by setting it to 0.
  virtual void KeyDown(std::uint16_t& key, TShiftState shift);
  virtual void KeyUp(std::uint16_t& key, TShiftState shift);
  virtual void KeyPress(char& key);
  // The control received or lost the focus.
  virtual void DoEnter() {}
  virtual void DoExit() {}
  // Mouse button pressed or released at a point of the control's own area.
  virtual void MouseDown(int x, int y);
  virtual void MouseUp(int x, int y);
  // A click landed on the control (pressed and released over it): runs OnClick.
  virtual void Clicked();
  // Whether display copies into the form must leave this control's rectangle
  // alone (a status bar).
  virtual bool CoversDisplay() const { return false; }
  // The owner's client area changed size (a bar aligned to an edge follows).
  virtual void OwnerResized(int clientWidth, int clientHeight);

 private:
  TForm* FOwner;
  TRect Bounds;
  bool FVisible = true;
  bool Pressed = false;
  TCursor FCursor = crDefault;
};
