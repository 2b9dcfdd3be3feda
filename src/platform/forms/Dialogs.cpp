#include "Dialogs.h"

namespace {

const char* TitleOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return Application ? Application->Title.c_str() : "";
  }
}

}  // namespace

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  TBackend& backend = Application->Backend();
  if (buttons.Yes || buttons.No) return backend.ConfirmBox(TitleOf(type), text) ? mrYes : mrNo;
  if (type == mtError || type == mtWarning) {
    backend.ErrorBox(TitleOf(type), text);
  } else {
    backend.InfoBox(TitleOf(type), text);
  }
  return mrOk;
}

void ShowMessage(const std::string& text) { Application->Backend().InfoBox(Application->Title, text); }
