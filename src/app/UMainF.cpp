#include "UMainF.h"

#include <cstdio>
#include <new>

#include "Dialogs.h"
#include "SysUtils.h"
#include "UClassSender.h"
#include "UGameF.h"
#include "ULoginF.h"
#include "UWaitF.h"

TMainF* MainF = nullptr;

namespace {
// Opens a media channel on a file; when the file cannot be opened the channel
// forgets it, so that the channel is clear for the next piece.
void OpenChannel(TMediaPlayer& channel, const std::string& file) {
  channel.FileName = file;
  try {
    channel.Open();
  } catch (...) {
    channel.FileName.clear();
    throw;
  }
}

// Stops and closes a channel that has a file recorded, and forgets the file.
void CloseChannel(TMediaPlayer& channel) {
  if (channel.FileName.empty()) return;
  channel.Eject();
  channel.Close();
  channel.FileName.clear();
}
}  // namespace

TMainF::TMainF() {
  SetBorderStyle(bsDialog);
  SetClientSize(400, 300);
  SetPosition(poScreenCenter);
  KeyPreview = true;

  Image1.SetBounds(0, 0, 400, 300);
  ListBox1.SetBounds(88, 72, 233, 137);
  ListBox1.SetItemHeight(20);
  ListBox1.Font().Name = "MS Sans Serif";
  SetActiveControl(&ListBox1);
  PracticeLabel.SetBounds(4, 280, 96, 16);
  PracticeLabel.SetColor(RGB(255, 255, 0));
  PracticeLabel.SetAlignment(taCenter);
  PracticeLabel.Font().Name = "MS Sans Serif";
  PracticeLabel.Font().Size = 8;
  PracticeLabel.Font().Style = {fsBold};
  PracticeLabel.SetCaption("Mode latihan");
  PracticeLabel.SetVisible(false);

  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnKeyDown = [this](std::uint16_t& key, TShiftState shift) { FormKeyDown(key, shift); };
  OnClose = [this](TCloseAction& action) { FormClose(action); };
  ListBox1.OnDrawItem = [this](int index, const TRect& rect) { ListBox1DrawItem(index, rect); };
  MediaPlayer2.OnNotify = [this](TMediaPlayer* sender) { MediaPlayer2Notify(sender); };
}

TMainF::~TMainF() = default;

void TMainF::FormCreate() {
  Songs = std::make_unique<TStringList>();
  Songs->LoadFromFile("SongList.txt");
  Roster = std::make_unique<TKidList>();
  LoginDone = false;
  // A damaged or unreadable roster is kept aside at once, also when it could
  // not be read at all (its error box follows).
  try {
    Roster->LoadFromFile("KIDKB.DAT");
  } catch (const Exception&) {
    Roster->KeepDamagedFile("KIDKB.DAT");
    throw;
  }
  Roster->KeepDamagedFile("KIDKB.DAT");
}

void TMainF::FormShow() {
  StopSound();
  try {
    WithOutOfMemoryAsPlatformError([this] { Image1.Picture().LoadFromFile("BedRoom.jpg"); });
  } catch (const Exception& error) {
    // Without its background the table is still usable: report and go on.
    Application->ShowException(error);
  }
  if (!LoginDone) {
    ReportKeptRoster();
    LoginF->ShowModal();
    LoginDone = true;
    if (!LoginF->NameAccepted) return;  // the program is ending
    SetCaption("Tabel nilai " + Roster->Items(Roster->Current).Name);
  }
  PracticeLabel.SetVisible(Settings.Practice);
  Roster->SortByScore();
  ListBox1.Invalidate();
  WaitF->Hide();
}

void TMainF::FormKeyDown(std::uint16_t& key, TShiftState) {
  switch (key) {
    case VK_RETURN:
      Hide();
      GameF->ShowModal();
      break;
    case VK_F2:
      OpenReport();
      break;
    case VK_ESCAPE:
      if (MessageDlg("Selesai bermain?", mtConfirmation, mbYesNo, 0) == mrYes) Close();
      break;
    default:
      break;
  }
}

void TMainF::FormClose(TCloseAction& action) {
  if (!SaveRoster()) {
    action = caNone;
    return;
  }
  Roster.reset();
  ClassSending.reset();
  StopMusic();
  StopSound();
  Songs.reset();
}

bool TMainF::SaveRoster() {
  try {
    WithOutOfMemoryAsPlatformError([this] { Roster->SaveToFile("KIDKB.DAT"); });
  } catch (const Exception& error) {
    // A full disk or a folder that cannot be written must not keep the child
    // from leaving: say so, and let the child choose.
    Application->ShowException(error);
    // Quitting throws the session away: only a Yes chosen on purpose does.
    return MessageDlg("Nilai tidak tersimpan. Keluar tanpa menyimpan?", mtConfirmation, mbYesNo, 0, mbNo) == mrYes;
  }
  return true;
}

void TMainF::ReportOnce(const std::exception& error, bool& reported) {
  if (reported) return;
  reported = true;
  try {
    const auto* platformError = dynamic_cast<const Exception*>(&error);
    Application->Post([message = platformError ? platformError->Message() : std::string(error.what())] {
      Application->ShowException(Exception(message));
    });
  } catch (const std::bad_alloc&) {
    // No memory even to hand the box on: the terminal is told instead.
    std::fprintf(stderr, "Numbrina: %s\n", error.what());
  }
}

void TMainF::ReportKeptRoster() {
  if (!Roster->KeptJournal.empty())
    MessageDlg("Penyimpanan nilai yang terputus tidak diselesaikan, karena KIDKB.DAT sudah berubah sejak itu atau "
               "catatannya rusak. Catatan itu disimpan sebagai " + Roster->KeptJournal + ".",
               mtInformation, mbOK, 0);
  const std::string damaged = "Berkas nilai KIDKB.DAT rusak atau tidak dapat dibaca. ";
  if (!Roster->KeptCopy.empty())
    MessageDlg(damaged + "Berkas lama disimpan sebagai " + Roster->KeptCopy + ".", mtInformation, mbOK, 0);
  else if (Roster->KeepFailed)
    MessageDlg(damaged + "Berkas lama tidak dapat disimpan sebagai cadangan.", mtWarning, mbOK, 0);
}

void TMainF::SaveRosterNow() {
  // What nobody changed is not written: the file holds it (or nothing, where
  // there was no roster), also when the program ends at the name entry.
  if (!Roster) return;
  try {
    WithOutOfMemoryAsPlatformError([this] {
      if (Roster->Changed()) Roster->SaveToFile("KIDKB.DAT");
    });
  } catch (const std::exception& error) {
    ReportOnce(error, SaveFailureReported);
  }
}

void TMainF::ListBox1DrawItem(int index, const TRect& rect) {
  if (!Roster || index >= Roster->Count()) return;
  const TKid& kid = Roster->Items(index);
  TCanvas& canvas = ListBox1.Canvas();
  canvas.Font.Name = "MS Sans Serif";
  canvas.Font.Size = 10;
  canvas.Font.Style = {fsBold};
  canvas.Font.Color = kid.Color;
  canvas.Brush.Style = bsClear;
  canvas.TextOut(rect.Left + 4, rect.Top, IntToStr(kid.Score));
  canvas.TextOut(rect.Left + 40, rect.Top, IntToStr(kid.Correct));
  canvas.TextOut(rect.Left + 85, rect.Top, IntToStr(kid.Wrong));
  canvas.TextOut(rect.Left + 123, rect.Top, kid.Name);
}

void TMainF::MediaPlayer2Notify(TMediaPlayer*) {
  if (MediaPlayer2.NotifyValue != TMPNotifyValues::nvSuccessful) return;
  if (GameF->QuizOnResultScreen()) {
    GameF->ResumeQuiz();
    return;
  }
  MediaPlayer2.Notify = true;
  MediaPlayer2.Play();
}

std::string TMainF::SongName(std::uint8_t i) const { return Songs->Strings(i); }

void TMainF::PlayMusic(const std::string& file) {
  if (!MediaPlayer1.FileName.empty()) {
    MediaPlayer1.Eject();
    MediaPlayer1.Close();
  }
  OpenChannel(MediaPlayer1, file);
  MediaPlayer1.Notify = true;
  MediaPlayer1.Play();
}

void TMainF::PlaySound(const std::string&) {}

void TMainF::StopMusic() { CloseChannel(MediaPlayer1); }

void TMainF::StopSound() { CloseChannel(MediaPlayer2); }

std::string TMainQuizHost::SongName(std::uint8_t i) const { return Main.SongName(i); }

void TMainQuizHost::PlayMusic(const std::string& file) { Main.PlayMusic(file); }

void TMainQuizHost::PlaySound(const std::string& file) { Main.PlaySound(file); }

void TMainQuizHost::StopMusic() { Main.StopMusic(); }

TKidList& TMainQuizHost::Roster() { return *Main.Roster; }

void TMainQuizHost::AnswerScored(const TScoredAnswer& answer) {
  Main.SaveRosterNow();
  Main.RecordAnswer(answer);
}

std::uint64_t TMainQuizHost::TickCount() { return Application->Backend().TickCount(); }

std::unique_ptr<TPracticeScheduler> TMainQuizHost::PracticeFor(std::int32_t range) { return Main.PracticeFor(range); }
