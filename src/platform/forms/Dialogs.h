#pragma once
// Message boxes. A box is a modal form like any other window: every backend
// shows it the way it shows the game's windows, and the keyboard and the mouse
// reach it the same way.
#include <memory>
#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The buttons of a box: mbYesNo or mbOK.
struct TMsgDlgButtons {
  bool Yes = false;
  bool No = false;
  bool Ok = false;
};
constexpr TMsgDlgButtons mbYesNo{true, true, false};
constexpr TMsgDlgButtons mbOK{false, false, true};
// A button of a Yes/No box, to be its default.
enum TMsgDlgBtn { mbYes, mbNo };

// A message box: a framed window centred on the desktop above the other
// windows, with its caption, an icon for its type (none for mtCustom), the
// text word-wrapped, and its buttons ("Ya" and "Tidak", or "OK") centred below.
//
// Enter (or Space) presses the focused button, at first the default one (Yes
// unless the box names No, or OK); Left, Right and Tab move the focus between
// the buttons; Y and T (with or without Alt) answer Yes and No; Esc and the
// close command answer No, or OK in a box without No. A click on a button
// presses it.
class TMessageForm : public TForm {
 public:
  TMessageForm(const std::string& caption, const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
               TMsgDlgBtn defaultButton = mbYes);

  const std::string& Text() const { return FText; }
  TMsgDlgType DlgType() const { return FType; }
  // The buttons from left to right.
  std::vector<const TButton*> Buttons() const;
  // Shows the box modally and returns mrYes, mrNo or mrOk. Tells
  // Application->OnMessageBox first.
  TModalResult Execute();

  TImage Icon{this};
  TLabel Message{this};

 private:
  void FormKeyDown(std::uint16_t& key, TShiftState shift);
  void MoveFocus(int step);
  TButton* AddButton(const std::string& caption, TModalResult result);
  void Arrange();

  std::string FText;
  TMsgDlgType FType;
  TModalResult EscapeResult = mrOk;
  std::vector<std::unique_ptr<TButton>> ButtonList;
};

// Shows a box with the text (Windows-1252) and returns the button chosen:
// mrYes or mrNo for a Yes/No box, mrOk for an OK box. Its caption names the
// type in the player's language ("Konfirmasi", "Kesalahan", "Informasi",
// "Peringatan"; the application's title for mtCustom).
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// The same with the default (and first focused) button of a Yes/No box named:
// No for a question whose Yes throws something away.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                        TMsgDlgBtn defaultButton);
// A box with the text and OK, captioned with the application's title.
void ShowMessage(const std::string& text);
// The application's error box: its title, the error icon, the text and OK.
// The idle hook does not run while it is up, so that an error raised by the
// hook is not raised again behind its own box.
void ShowErrorBox(const std::string& text);
// The innermost message box on the screen, nullptr when none is.
TMessageForm* ShownMessageBox();
