#pragma once
// Message boxes.
#include <string>

#include "Forms.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The buttons of a box: mbYesNo or mbOK.
struct TMsgDlgButtons {
  bool Yes = false;
  bool No = false;
  bool Ok = false;
};
constexpr TMsgDlgButtons mbYesNo{true, true, false};
constexpr TMsgDlgButtons mbOK{false, false, true};

// Shows a box with the text (Windows-1252) and returns the button chosen:
// mrYes or mrNo for a Yes/No box (a box dismissed otherwise counts as mrNo),
// mrOk for an OK box.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// An information box with OK.
void ShowMessage(const std::string& text);
