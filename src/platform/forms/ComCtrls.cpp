#include "ComCtrls.h"

#include <stdexcept>

#include "Forms.h"
#include "SysUtils.h"

namespace {

constexpr int BarHeight = 19;
constexpr TColor PanelEdge = RGB(160, 160, 160);

}  // namespace

TStatusBar::TStatusBar(TForm* owner) : TControl(owner) {
  if (owner) OwnerResized(owner->ClientWidth(), owner->ClientHeight());
}

void TStatusBar::OwnerResized(int clientWidth, int clientHeight) {
  int height = Height() > 0 ? Height() : BarHeight;
  SetBounds(0, clientHeight - height, clientWidth, height);
}

TStatusPanel& TStatusBar::AddPanel(const std::string& text, int width, TAlignment alignment) {
  Panels.push_back({text, width, alignment});
  Invalidate();
  return Panels.back();
}

TStatusPanel& TStatusBar::Panel(int index) {
  if (index < 0 || index >= PanelCount()) throw EStringListError(index);
  Invalidate();
  return Panels[static_cast<std::size_t>(index)];
}

TFont& TStatusBar::Font() {
  Invalidate();
  return FFont;
}

void TStatusBar::Paint(TCanvas& canvas) {
  canvas.Brush = {bsSolid, clBtnFace};
  canvas.FillRect({0, 0, Width(), Height()});
  canvas.Font = FFont;
  int textHeight = canvas.TextHeight("Wg");
  int left = 0;
  for (const TStatusPanel& panel : Panels) {
    TRect r{left, 2, left + panel.Width, Height()};
    left = r.Right + 2;
    // A thin sunken edge around each panel.
    canvas.Pen = {1, PanelEdge};
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(r);
    canvas.Brush.Style = bsClear;
    int textWidth = canvas.TextWidth(panel.Text);
    int x = r.Left + 2;
    if (panel.Alignment == taCenter) x = r.Left + (r.Width() - textWidth) / 2;
    if (panel.Alignment == taRightJustify) x = r.Right - 2 - textWidth;
    canvas.TextOut(x, r.Top + (r.Height() - textHeight) / 2, panel.Text);
  }
}
