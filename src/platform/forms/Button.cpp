#include <cctype>

#include "Forms.h"
#include "StdCtrls.h"

namespace {

constexpr TColor ButtonHighlight = clWhite;
constexpr TColor ButtonLight = RGB(227, 227, 227);
constexpr TColor ButtonShadow = RGB(160, 160, 160);
constexpr TColor ButtonDarkShadow = RGB(105, 105, 105);

// A caption as shown: its text without marks ("&&" is a plain '&') and where
// in that text the accelerator stands (npos for none).
struct TShownCaption {
  std::string Text;
  std::size_t Accelerator = std::string::npos;
};

TShownCaption ShowCaption(const std::string& caption) {
  TShownCaption shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && shown.Accelerator == std::string::npos) shown.Accelerator = shown.Text.size();
    }
    shown.Text += caption[i];
  }
  return shown;
}

void DottedRect(TCanvas& canvas, const TRect& r, TColor color) {
  for (int x = r.Left; x < r.Right; x += 2) {
    canvas.SetPixel(x, r.Top, color);
    canvas.SetPixel(x, r.Bottom - 1, color);
  }
  for (int y = r.Top; y < r.Bottom; y += 2) {
    canvas.SetPixel(r.Left, y, color);
    canvas.SetPixel(r.Right - 1, y, color);
  }
}

}  // namespace

TButton::TButton(TForm* owner) : TControl(owner) {}

void TButton::SetCaption(const std::string& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  Invalidate();
}

std::string TButton::Text() const { return ShowCaption(FCaption).Text; }

char TButton::Accelerator() const {
  const TShownCaption shown = ShowCaption(FCaption);
  if (shown.Accelerator == std::string::npos) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(shown.Text[shown.Accelerator])));
}

void TButton::SetDefault(bool isDefault) {
  FDefault = isDefault;
  Invalidate();
}

TFont& TButton::Font() {
  Invalidate();
  return FFont;
}

bool TButton::Focused() const { return Owner() && Owner()->ActiveControl() == this; }

void TButton::Click() {
  if (OnClick) OnClick();
  if (ModalResult != mrNone && Owner()) Owner()->ModalResult = ModalResult;
}

void TButton::KeyDown(std::uint16_t& key, TShiftState shift) {
  if ((key == VK_RETURN || key == VK_SPACE) && !shift.Ctrl && !shift.Alt) {
    key = 0;
    Click();
  }
}

void TButton::Paint(TCanvas& canvas) {
  const int w = Width(), h = Height();
  canvas.Brush = {bsSolid, clBtnFace};
  canvas.FillRect({0, 0, w, h});
  // The button Enter presses wears a black frame outside the bevel: the
  // focused one, or the default one while no button has the focus.
  const bool buttonFocused = Owner() && dynamic_cast<const TButton*>(Owner()->ActiveControl());
  TRect bevel{0, 0, w, h};
  if (Focused() || (FDefault && !buttonFocused)) {
    canvas.Brush = {bsClear, clBtnFace};
    canvas.Pen = {1, clBlack};
    canvas.Rectangle(0, 0, w, h);
    bevel = {1, 1, w - 1, h - 1};
  }
  auto line = [&canvas](int x1, int y1, int x2, int y2, TColor color) {
    canvas.Pen = {1, color};
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
  };
  line(bevel.Left, bevel.Bottom - 1, bevel.Left, bevel.Top, ButtonHighlight);
  line(bevel.Left, bevel.Top, bevel.Right - 1, bevel.Top, ButtonHighlight);
  line(bevel.Left + 1, bevel.Bottom - 2, bevel.Left + 1, bevel.Top + 1, ButtonLight);
  line(bevel.Left + 1, bevel.Top + 1, bevel.Right - 2, bevel.Top + 1, ButtonLight);
  line(bevel.Left, bevel.Bottom - 1, bevel.Right - 1, bevel.Bottom - 1, ButtonDarkShadow);
  line(bevel.Right - 1, bevel.Bottom - 1, bevel.Right - 1, bevel.Top - 1, ButtonDarkShadow);
  line(bevel.Left + 1, bevel.Bottom - 2, bevel.Right - 2, bevel.Bottom - 2, ButtonShadow);
  line(bevel.Right - 2, bevel.Bottom - 2, bevel.Right - 2, bevel.Top, ButtonShadow);

  // The caption, centred, its accelerator underlined.
  canvas.Font = FFont;
  canvas.Brush.Style = bsClear;
  const TShownCaption shown = ShowCaption(FCaption);
  const std::string& text = shown.Text;
  int x = (w - canvas.TextWidth(text)) / 2;
  const int y = (h - canvas.TextHeight(text)) / 2;
  const std::size_t at = shown.Accelerator;
  if (at == std::string::npos) {
    canvas.TextOut(x, y, text);
  } else {
    const std::string before = text.substr(0, at), key = text.substr(at, 1), after = text.substr(at + 1);
    canvas.TextOut(x, y, before);
    x += canvas.TextWidth(before);
    canvas.Font.Style.Include(fsUnderline);
    canvas.TextOut(x, y, key);
    x += canvas.TextWidth(key);
    canvas.Font = FFont;
    canvas.TextOut(x, y, after);
  }
  if (Focused()) DottedRect(canvas, {4, 4, w - 4, h - 4}, clBlack);
}
