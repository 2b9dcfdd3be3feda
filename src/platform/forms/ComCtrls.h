#pragma once
// The status bar.
#include <string>
#include <vector>

#include "Controls.h"

struct TStatusPanel {
  std::string Text;  // Windows-1252
  int Width = 50;
  TAlignment Alignment = taLeftJustify;
};

// A bar across the bottom of the form's client area (its full width, Height
// pixels high) showing panels side by side. Display copies into the form
// leave it alone, and it is repainted whenever the form paints.
class TStatusBar : public TControl {
 public:
  explicit TStatusBar(TForm* owner);

  // Adds a panel at the right and returns it.
  TStatusPanel& AddPanel(const std::string& text, int width, TAlignment alignment = taLeftJustify);
  TStatusPanel& Panel(int index);
  int PanelCount() const { return static_cast<int>(Panels.size()); }
  TFont& Font();
  const TFont& Font() const { return FFont; }

  void Paint(TCanvas& canvas) override;
  bool CoversDisplay() const override { return true; }
  void OwnerResized(int clientWidth, int clientHeight) override;

 private:
  std::vector<TStatusPanel> Panels;
  TFont FFont;
};
