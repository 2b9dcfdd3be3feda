/*
 * Shows rows of one height from a top row down, moves the selection by keys and mouse, and paints
 * the rows itself or through OnDrawItem. KeyDown and MouseDown both select through SetItemIndex,
 * which scrolls the row into view, and then call OnChangeSelection; a program that calls
 * SetItemIndex itself gets no such call.
 */
#include <algorithm>

#include "StdCtrls.h"

namespace {

constexpr TColor Highlight = RGB(0, 120, 215);

}  // namespace

TListBox::TListBox(TForm* owner) : TControl(owner) {}

TStringList& TListBox::Items() {
  Invalidate();
  return FItems;
}

TFont& TListBox::Font() {
  Invalidate();
  return FFont;
}

void TListBox::SetColor(TColor color) {
  FColor = color;
  Invalidate();
}

void TListBox::SetItemHeight(int height) {
  // Kept at 1 or more because VisibleRows and MouseDown divide by it.
  FItemHeight = std::max(height, 1);
  Invalidate();
}

int TListBox::VisibleRows() const { return std::max(1, Height() / FItemHeight); }

void TListBox::SetTopIndex(int index) {
  FTopIndex = std::clamp(index, 0, std::max(0, FItems.Count() - 1));
  Invalidate();
}

void TListBox::MakeVisible(int index) {
  if (index < FTopIndex) SetTopIndex(index);
  // With 7 rows showing from row 0, asking for row 9 makes row 3 the top one, so that 9 is the
  // last in view.
  if (index >= FTopIndex + VisibleRows()) SetTopIndex(index - VisibleRows() + 1);
}

void TListBox::SetItemIndex(int index) {
  if (index < -1 || index >= FItems.Count()) index = -1;
  if (index == FItemIndex) return;
  FItemIndex = index;
  if (index >= 0) MakeVisible(index);
  Invalidate();
}

void TListBox::KeyDown(std::uint16_t& key, TShiftState) {
  int count = FItems.Count();
  if (count == 0) return;
  int current = ItemIndex();
  int page = std::max(1, VisibleRows() - 1);
  int next = current;
  switch (key) {
    case VK_UP: next = current < 0 ? 0 : current - 1; break;
    case VK_DOWN: next = current < 0 ? 0 : current + 1; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    case 33: next = current - page; break;  // Page Up
    case 34: next = current + page; break;  // Page Down
    default: return;
  }
  // Up on the first row is brought back to the current row and so ends below without an event.
  // With nothing selected, Page Down by 6 goes from -1 to row 5.
  next = std::clamp(next, 0, count - 1);
  if (next == current) return;
  SetItemIndex(next);
  if (OnChangeSelection) OnChangeSelection();
}

void TListBox::MouseDown(int x, int y) {
  TControl::MouseDown(x, y);
  int index = FTopIndex + y / FItemHeight;
  if (index >= FItems.Count() || index == ItemIndex()) return;
  SetItemIndex(index);
  if (OnChangeSelection) OnChangeSelection();
}

void TListBox::Paint(TCanvas& canvas) {
  canvas.Brush = {bsSolid, FColor};
  canvas.FillRect({0, 0, Width(), Height()});
  // Lent to the handler for this loop only; Canvas() dereferences it, so it must be set before
  // OnDrawItem runs.
  DrawCanvas = &canvas;
  for (int index = FTopIndex, y = 0; index < FItems.Count() && y < Height(); ++index, y += FItemHeight) {
    TRect rect{0, y, Width(), y + FItemHeight};
    // Every row starts from the box's own font and background.
    canvas.Font = FFont;
    canvas.Brush = {bsSolid, FColor};
    canvas.Pen = TPen();
    if (OnDrawItem) {
      OnDrawItem(index, rect);
      continue;
    }
    if (index == ItemIndex()) {
      canvas.Brush.Color = Highlight;
      canvas.FillRect(rect);
      canvas.Font.Color = clWhite;
    }
    canvas.Brush.Style = bsClear;
    canvas.TextOut(rect.Left + 2, rect.Top, FItems.Strings(index));
  }
  DrawCanvas = nullptr;
}
