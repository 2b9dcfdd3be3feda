#include "ULoginF.h"

#include <algorithm>

#include "BuildSettings.h"
#include "ULoginPictures.h"
#include "RtlSystem.h"
#include "ShellAPI.h"
#include "SysUtils.h"
#include "UMainF.h"

TLoginF* LoginF = nullptr;

const char* const NoNamePrompts[5] = {
    "Kamu belum mengisi namamu pada kotak putih",
    "Nama kamu belum diisikan pada kotak putih dibawah ini",
    "Isi dulu namamu baru kemudian bisa bermain",
    "Siapa namamu ? mohon isi pada kotak putih",
    "Namamu belum diisikan pada kotak putih, mohon diisi",
};

namespace {
// Fonts of the screen are "MS Sans Serif"; 16, 13 and 11 pixels high are 12, 10 and 8 points.
void SetFont(TFont& font, int points, TFontStyles style, TColor color = clWindowText) {
  font.Name = "MS Sans Serif";
  font.Size = points;
  font.Style = style;
  font.Color = color;
}
// A label grows to show its whole text on one line, as far as the window's
// right edge allows: the build settings can be longer than the original
// texts, and the substitute fonts are a little wider than the original face.
// The widths set below are the screen's designed ones; growing past them is
// deliberate, since a credit or an address cut off at its end would be wrong
// and the labels have free white space to their right.
void FitWidthToCaption(TLabel& label, int formWidth) {
  TCanvas measure;
  measure.Font = label.Font();
  const int needed = measure.TextWidth(label.Caption());
  const int room = formWidth - 1 - label.Left();
  if (needed > label.Width()) label.SetWidth(std::min(needed, room));
}
}  // namespace

TLoginF::TLoginF() {
  SetBorderStyle(bsNone);
  SetClientSize(314, 353);
  SetColor(clWhite);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);

  Shape1.SetBounds(0, 0, 314, 353);
  Shape1.Brush().Style = bsClear;

  Image1.SetBounds(8, 48, 90, 108);
  Image2.SetBounds(88, 8, 221, 70);

  Label1.SetBounds(112, 10, 193, 58);
  Label1.SetAlignment(taCenter);
  Label1.SetWordWrap(true);
  Label1.SetTransparent(true);
  SetFont(Label1.Font(), 12, {fsBold});
  Label1.SetCaption("Isilah namamu pada kotak dibawah ini");

  Edit1.SetBounds(106, 80, 197, 28);
  SetFont(Edit1.Font(), 12, {fsBold});
  Edit1.SetMaxLength(16);
  Edit1.SetText("Nama");

  Label4.SetBounds(110, 110, 187, 16);
  Label4.SetColor(clWhite);
  SetFont(Label4.Font(), 10, {fsBold});
  Label4.SetCaption(NumbrinaAuthorCredit());
  FitWidthToCaption(Label4, 314);

  Image3.SetBounds(105, 127, 200, 52);

  Label2.SetBounds(110, 181, 138, 16);
  Label2.SetColor(clWhite);
  SetFont(Label2.Font(), 10, {fsBold, fsUnderline}, clBlue);
  Label2.SetCursor(crHandPoint);
  Label2.SetCaption(NumbrinaWebAddress());
  FitWidthToCaption(Label2, 314);

  Image4.SetBounds(8, 200, 297, 121);

  Label3.SetBounds(8, 328, 297, 17);
  Label3.SetColor(clWhite);
  Label3.SetAlignment(taCenter);
  Label3.SetWordWrap(true);
  SetFont(Label3.Font(), 8, {}, clRed);
  Label3.SetCaption("Edisi khusus bagi yang bermasalah dengan MCI Device Error");
  FitWidthToCaption(Label3, 314);

  LoadStoredPictures();
  SetActiveControl(&Edit1);

  OnShow = [this] { FormShow(); };
  OnClose = [this](TCloseAction& action) { FormClose(action); };
  Edit1.OnKeyPress = [this](char& key) { Edit1KeyPress(key); };
  Label2.OnClick = [this] { Label2Click(); };
}

void TLoginF::LoadStoredPictures() {
  Image1.Picture().Assign(StoredLoginPicture(TLoginPicture::Child));
  Image2.Picture().Assign(StoredLoginPicture(TLoginPicture::Bubble));
  Image3.Picture().Assign(StoredLoginPicture(TLoginPicture::DeveloperLogo));
}

void TLoginF::FormShow() {
  try {
    WithOutOfMemoryAsPlatformError([this] { Image4.Picture().LoadFromFile("Logo.jpg"); });
  } catch (const Exception& error) {
    // The name can be typed without the picture: report and go on.
    Application->ShowException(error);
  }
  NameAccepted = false;
}

void TLoginF::Edit1KeyPress(char& key) {
  if (key != 13) return;
  const std::string text = Edit1.Text();
  if (text.empty() || text == "Nama") {
    Label1.SetCaption(NoNamePrompts[Random(5)]);
    return;
  }
  const int playersBefore = MainF->Roster->Count();
  MainF->Roster->SelectPlayer(UpperCase(text));
  // A new player reaches the disk at once.
  if (MainF->Roster->Count() > playersBefore) MainF->SaveRosterNow();
  for (int i = 0; i < MainF->Roster->Count(); ++i) MainF->ListBox1.Items().Add("*");
  NameAccepted = true;
  Close();
}

void TLoginF::Label2Click() {
  ShellExecute(Handle(), "open", Label2.Caption().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TLoginF::FormClose(TCloseAction&) {
  if (!NameAccepted) Application->Terminate();
}
