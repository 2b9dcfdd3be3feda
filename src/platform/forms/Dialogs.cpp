#include "Dialogs.h"

#include <algorithm>

#include "MessageIcons.h"

namespace {

// Sizes in pixels of the box's font (8-point MS Sans Serif).
constexpr int HorzMargin = 12;
constexpr int VertMargin = 12;
constexpr int HorzSpacing = 15;  // between the icon and the text
constexpr int VertSpacing = 16;  // between the text and the buttons
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonSpacing = 6;
constexpr int TextWidthLimit = 320;  // longer texts wrap between words

const char* TitleOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return "Peringatan";
    case mtError: return "Kesalahan";
    case mtInformation: return "Informasi";
    case mtConfirmation: return "Konfirmasi";
    default: return Application ? Application->Title.c_str() : "";
  }
}

}  // namespace

TMessageForm::TMessageForm(const std::string& caption, const std::string& text, TMsgDlgType type,
                           TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
    : FText(text), FType(type) {
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetCaption(caption);
  KeyPreview = true;
  OnKeyDown = [this](std::uint16_t& key, TShiftState shift) { FormKeyDown(key, shift); };
  Icon.Picture().Assign(MessageIconImage(type));
  Message.SetCaption(text);
  Message.SetWordWrap(true);
  TButton* first = nullptr;
  if (buttons.Yes) first = AddButton("&Ya", mrYes);
  if (buttons.No) {
    TButton* no = AddButton("&Tidak", mrNo);
    if (!first || defaultButton == mbNo) first = no;
    EscapeResult = mrNo;
  }
  if (buttons.Ok || !first) {
    TButton* ok = AddButton("OK", mrOk);
    if (!first) first = ok;
  }
  first->SetDefault(true);
  SetActiveControl(first);
  Arrange();
}

TButton* TMessageForm::AddButton(const std::string& caption, TModalResult result) {
  auto button = std::make_unique<TButton>(this);
  button->SetCaption(caption);
  button->ModalResult = result;
  ButtonList.push_back(std::move(button));
  return ButtonList.back().get();
}

std::vector<const TButton*> TMessageForm::Buttons() const {
  std::vector<const TButton*> buttons;
  for (const auto& b : ButtonList) buttons.push_back(b.get());
  return buttons;
}

void TMessageForm::Arrange() {
  // The text's own width, up to the limit, and its height in lines.
  Message.SetBounds(0, 0, TextWidthLimit, 1);
  TCanvas measure;
  measure.Font = Message.Font();
  int textWidth = 0;
  const std::vector<std::string> lines = Message.Lines();
  for (const std::string& line : lines) textWidth = std::max(textWidth, measure.TextWidth(line));
  const int textHeight = static_cast<int>(lines.size()) * measure.TextHeight("Wg");

  const bool hasIcon = !Icon.Picture().Empty();
  const int iconWidth = hasIcon ? Icon.Picture().Width() + HorzSpacing : 0;
  const int iconHeight = hasIcon ? Icon.Picture().Height() : 0;
  const int count = static_cast<int>(ButtonList.size());
  const int buttonsWidth = count * ButtonWidth + (count - 1) * ButtonSpacing;
  const int width = std::max(iconWidth + textWidth, buttonsWidth) + 2 * HorzMargin;
  const int buttonsTop = VertMargin + std::max(iconHeight, textHeight) + VertSpacing;
  SetClientSize(width, buttonsTop + ButtonHeight + VertMargin);

  Icon.SetVisible(hasIcon);
  if (hasIcon) Icon.SetBounds(HorzMargin, VertMargin, Icon.Picture().Width(), Icon.Picture().Height());
  // A one-line text stands level with the middle of the icon.
  const int textTop = VertMargin + std::max(0, (iconHeight - textHeight) / 2);
  Message.SetBounds(HorzMargin + iconWidth, textTop, textWidth, textHeight);
  int left = (width - buttonsWidth) / 2;
  for (auto& button : ButtonList) {
    button->SetBounds(left, buttonsTop, ButtonWidth, ButtonHeight);
    left += ButtonWidth + ButtonSpacing;
  }
}

void TMessageForm::MoveFocus(int step) {
  const int count = static_cast<int>(ButtonList.size());
  int at = 0;
  for (int i = 0; i < count; ++i)
    if (ButtonList[i].get() == ActiveControl()) at = i;
  SetActiveControl(ButtonList[(at + step + count) % count].get());
}

void TMessageForm::FormKeyDown(std::uint16_t& key, TShiftState shift) {
  if (shift.Ctrl) return;
  if (key == VK_ESCAPE && !shift.Alt) {
    ModalResult = EscapeResult;
  } else if ((key == VK_LEFT || key == VK_RIGHT) && !shift.Alt) {
    MoveFocus(key == VK_LEFT ? -1 : 1);
  } else {
    auto pressed = std::find_if(ButtonList.begin(), ButtonList.end(),
                                [key](const auto& b) { return b->Accelerator() && b->Accelerator() == key; });
    if (pressed == ButtonList.end()) return;
    (*pressed)->Click();
  }
  key = 0;
}

TModalResult TMessageForm::Execute() {
  if (Application->OnMessageBox) Application->OnMessageBox(*this);
  const TModalResult result = ShowModal();
  // Dismissed without a button (the close command, the end of the program).
  return result == mrCancel ? EscapeResult : result;
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) {
  return MessageDlg(text, type, buttons, helpContext, mbYes);
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int,
                        TMsgDlgBtn defaultButton) {
  TMessageForm box(TitleOf(type), text, type, buttons, defaultButton);
  return box.Execute();
}

void ShowMessage(const std::string& text) {
  TMessageForm box(Application->Title, text, mtCustom, mbOK);
  box.Execute();
}

void ShowErrorBox(const std::string& text) {
  TMessageForm box(Application->Title, text, mtError, mbOK);
  box.IdleWhileModal = false;
  box.Execute();
}

TMessageForm* ShownMessageBox() {
  if (!Application) return nullptr;
  const auto& modal = Application->ModalForms();
  for (auto it = modal.rbegin(); it != modal.rend(); ++it)
    if (auto* box = dynamic_cast<TMessageForm*>(*it); box && box->Visible()) return box;
  return nullptr;
}
