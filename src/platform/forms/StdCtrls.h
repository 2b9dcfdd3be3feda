#pragma once
// Labels, edit boxes, list boxes and push buttons.
#include <cstdint>
#include <functional>
#include <string>

#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"

// Text on the form. Texts are Windows-1252.
class TLabel : public TControl {
 public:
  explicit TLabel(TForm* owner);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  // The font; changing it through this reference repaints the label.
  TFont& Font();
  const TFont& Font() const { return FFont; }
  // Background colour, painted unless Transparent.
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool transparent);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment alignment);
  // Breaks lines between words to fit the width (a word longer than the
  // width stays whole and is clipped).
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool wrap);

  // The lines the caption is drawn as, with the current font and width.
  std::vector<std::string> Lines() const;
  void Paint(TCanvas& canvas) override;

 private:
  std::string FCaption;
  TFont FFont;
  TColor FColor = clBtnFace;
  bool FTransparent = false;
  TAlignment FAlignment = taLeftJustify;
  bool FWordWrap = false;
};

// A one-line text box. Typed characters reach OnKeyPress (the form's first
// with key preview) and then the box, unless a handler set the key to 0.
// Enter (13) is passed on, never consumed by the box.
class TEdit : public TControl {
 public:
  explicit TEdit(TForm* owner);

  const std::string& Text() const { return FText; }
  void SetText(const std::string& text);
  TFont& Font();
  const TFont& Font() const { return FFont; }
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  // At most this many characters can be typed (0: no limit). Text set by the
  // program is not cut.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int maxLength) { FMaxLength = maxLength; }
  // The selection: SelStart characters before it, SelLength in it. The caret
  // stands at SelStart + SelLength.
  int SelStart() const { return Anchor < Caret ? Anchor : Caret; }
  int SelLength() const { return Anchor < Caret ? Caret - Anchor : Anchor - Caret; }
  int CaretPosition() const { return Caret; }
  void SetSelStart(int start);
  void SetSelLength(int length);
  void SelectAll();
  // Gives the box the keyboard focus of its form (and selects all of it).
  void SetFocus();
  bool Focused() const;

  std::function<void(char& key)> OnKeyPress;
  std::function<void()> OnChange;

  void Paint(TCanvas& canvas) override;
  bool CanFocus() const override { return true; }
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void DoEnter() override;
  void MouseDown(int x, int y) override;

 private:
  void ReplaceSelection(const std::string& text);
  void MoveCaret(int position, bool extend);
  void Changed();

  std::string FText;
  TFont FFont;
  TColor FColor = clWindow;
  int FMaxLength = 0;
  int Anchor = 0;      // the fixed end of the selection
  int Caret = 0;       // the moving end, where the caret stands
  int ScrollX = 0;     // pixels of text scrolled out at the left
};

// A list of rows of a fixed height. With OnDrawItem set, the rows are drawn
// by the handler (on Canvas(), into the row's rectangle in the box's own
// coordinates) and the box draws no text and no highlight of its own;
// otherwise it draws the items' texts and highlights the selected row.
class TListBox : public TControl {
 public:
  explicit TListBox(TForm* owner);

  // The rows' texts; changing them through this reference repaints the box.
  TStringList& Items();
  const TStringList& Items() const { return FItems; }
  // The selected row, -1 for none.
  int ItemIndex() const { return FItemIndex < FItems.Count() ? FItemIndex : -1; }
  void SetItemIndex(int index);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);
  // The first row shown.
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int index);
  TFont& Font();
  const TFont& Font() const { return FFont; }
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  // Called when the selection changes (keys or mouse).
  std::function<void()> OnChangeSelection;
  // The canvas the rows are drawn on (valid while OnDrawItem runs).
  TCanvas& Canvas() { return *DrawCanvas; }

  std::function<void(int index, const TRect& rect)> OnDrawItem;

  void Paint(TCanvas& canvas) override;
  bool CanFocus() const override { return true; }
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  void MouseDown(int x, int y) override;

 private:
  int VisibleRows() const;
  void MakeVisible(int index);

  TStringList FItems;
  int FItemIndex = -1;
  int FItemHeight = 13;
  int FTopIndex = 0;
  TFont FFont;
  TColor FColor = clWindow;
  TCanvas* DrawCanvas = nullptr;
};

// A push button. The caption may mark its accelerator with '&' ("&Yes" shows
// "Yes" with the Y underlined). A click, or Enter or Space while it has the
// focus, runs OnClick and then sets the form's ModalResult to the button's
// ModalResult unless that is mrNone. The button Enter presses wears a black
// frame: the focused one, or the default one (Default) while no button has
// the focus.
class TButton : public TControl {
 public:
  explicit TButton(TForm* owner);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  // The caption without its accelerator mark.
  std::string Text() const;
  // The accelerator's character in upper case, 0 for none.
  char Accelerator() const;
  bool Default() const { return FDefault; }
  void SetDefault(bool isDefault);
  int ModalResult = 0;
  TFont& Font();
  const TFont& Font() const { return FFont; }
  bool Focused() const;
  // Presses the button as a click does.
  void Click();

  void Paint(TCanvas& canvas) override;
  bool CanFocus() const override { return true; }
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  void Clicked() override { Click(); }

 private:
  std::string FCaption;
  TFont FFont;
  bool FDefault = false;
};
