#include <algorithm>

#include "Forms.h"
#include "StdCtrls.h"

namespace {

constexpr TColor EditBorder = RGB(122, 122, 122);
constexpr TColor Highlight = RGB(0, 120, 215);
constexpr TColor HighlightText = clWhite;
constexpr int TextMargin = 3;  // border and space before the text

}  // namespace

TEdit::TEdit(TForm* owner) : TControl(owner) {}

void TEdit::SetText(const std::string& text) {
  if (text == FText) return;
  FText = text;
  Anchor = Caret = static_cast<int>(FText.size());
  Changed();
}

TFont& TEdit::Font() {
  Invalidate();
  return FFont;
}

void TEdit::SetColor(TColor color) {
  FColor = color;
  Invalidate();
}

void TEdit::SetSelStart(int start) {
  Anchor = Caret = std::clamp(start, 0, static_cast<int>(FText.size()));
  Invalidate();
}

void TEdit::SetSelLength(int length) {
  int start = SelStart();
  Anchor = start;
  Caret = std::clamp(start + length, 0, static_cast<int>(FText.size()));
  Invalidate();
}

void TEdit::SelectAll() {
  Anchor = 0;
  Caret = static_cast<int>(FText.size());
  Invalidate();
}

void TEdit::SetFocus() {
  if (Owner()) Owner()->SetActiveControl(this);
}

bool TEdit::Focused() const { return Owner() && Owner()->ActiveControl() == this && Owner()->Active(); }

void TEdit::DoEnter() { SelectAll(); }

void TEdit::Changed() {
  Invalidate();
  if (OnChange) OnChange();
}

void TEdit::ReplaceSelection(const std::string& text) {
  int start = SelStart();
  FText.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()), text);
  Anchor = Caret = start + static_cast<int>(text.size());
  Changed();
}

void TEdit::MoveCaret(int position, bool extend) {
  Caret = std::clamp(position, 0, static_cast<int>(FText.size()));
  if (!extend) Anchor = Caret;
  Invalidate();
}

void TEdit::KeyDown(std::uint16_t& key, TShiftState shift) {
  int length = static_cast<int>(FText.size());
  switch (key) {
    case VK_LEFT:
      // Without Shift a selection collapses to its left end.
      MoveCaret(!shift.Shift && SelLength() > 0 ? SelStart() : Caret - 1, shift.Shift);
      break;
    case VK_RIGHT:
      MoveCaret(!shift.Shift && SelLength() > 0 ? SelStart() + SelLength() : Caret + 1, shift.Shift);
      break;
    case VK_HOME: MoveCaret(0, shift.Shift); break;
    case VK_END: MoveCaret(length, shift.Shift); break;
    case VK_DELETE:
      if (SelLength() == 0 && Caret < length) Caret = Caret + 1;
      ReplaceSelection("");
      break;
    default: break;
  }
}

void TEdit::KeyPress(char& key) {
  if (OnKeyPress) {
    OnKeyPress(key);
    if (key == 0) return;
  }
  auto code = static_cast<unsigned char>(key);
  if (code == 8) {
    if (SelLength() == 0 && Caret > 0) Anchor = Caret - 1;
    if (SelLength() > 0) ReplaceSelection("");
    return;
  }
  // Enter, Esc, Tab and the other control characters are not text.
  if (code < 32 || code == 127) return;
  int after = static_cast<int>(FText.size()) - SelLength() + 1;
  if (FMaxLength > 0 && after > FMaxLength) return;
  ReplaceSelection(std::string(1, key));
}

void TEdit::MouseDown(int x, int) {
  TControl::MouseDown(x, 0);
  TCanvas measure;
  measure.Font = FFont;
  int position = 0;
  int target = x - TextMargin + ScrollX;
  while (position < static_cast<int>(FText.size()) &&
         measure.TextWidth(FText.substr(0, static_cast<std::size_t>(position) + 1)) <= target)
    ++position;
  MoveCaret(position, false);
}

void TEdit::Paint(TCanvas& canvas) {
  canvas.Pen = {1, EditBorder};
  canvas.Brush = {bsSolid, FColor};
  canvas.Rectangle(0, 0, Width(), Height());
  canvas.Font = FFont;
  int textHeight = canvas.TextHeight("Wg");
  int top = std::max(1, (Height() - textHeight) / 2);
  auto widthOf = [&](int n) { return canvas.TextWidth(FText.substr(0, static_cast<std::size_t>(n))); };

  // Keep the caret inside the box.
  int inner = Width() - 2 * TextMargin;
  int caretX = widthOf(Caret);
  if (caretX - ScrollX > inner) ScrollX = caretX - inner;
  if (caretX < ScrollX) ScrollX = caretX;
  if (widthOf(static_cast<int>(FText.size())) - ScrollX < inner) ScrollX = std::max(0, widthOf(static_cast<int>(FText.size())) - inner);

  TDeviceContext* dc = canvas.Handle();
  TRect clip = dc ? dc->Clip : TRect{};
  TRect inside{dc ? dc->Origin.X + 1 : 1, dc ? dc->Origin.Y + 1 : 1, dc ? dc->Origin.X + Width() - 1 : Width() - 1,
               dc ? dc->Origin.Y + Height() - 1 : Height() - 1};
  if (dc) {
    dc->Clip = {std::max(clip.Left, inside.Left), std::max(clip.Top, inside.Top), std::min(clip.Right, inside.Right),
                std::min(clip.Bottom, inside.Bottom)};
  }
  int x0 = TextMargin - ScrollX;
  canvas.Brush.Style = bsClear;
  bool focused = Focused();
  if (focused && SelLength() > 0) {
    int start = SelStart();
    int end = start + SelLength();
    canvas.TextOut(x0, top, FText.substr(0, static_cast<std::size_t>(start)));
    int selLeft = x0 + widthOf(start);
    int selRight = x0 + widthOf(end);
    canvas.Brush = {bsSolid, Highlight};
    canvas.FillRect({selLeft, top, selRight, top + textHeight});
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = HighlightText;
    canvas.TextOut(selLeft, top, FText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    canvas.Font.Color = FFont.Color;
    canvas.TextOut(selRight, top, FText.substr(static_cast<std::size_t>(end)));
  } else {
    canvas.TextOut(x0, top, FText);
  }
  if (focused) {
    if (Owner()) Application->Backend().ShowTextInput(Owner()->BackendWindow(), BoundsRect());
    canvas.Pen = {1, FFont.Color};
    canvas.MoveTo(x0 + caretX, top);
    canvas.LineTo(x0 + caretX, top + textHeight);
  }
  if (dc) dc->Clip = clip;
}
