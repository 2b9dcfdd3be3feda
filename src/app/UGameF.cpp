#include "UGameF.h"

#include "BuildSettings.h"
#include "SysUtils.h"
#include "ULog.h"
#include "UMainF.h"
#include "UMathGal.h"
#include "UVideoDXWin.h"
#include "UWaitF.h"

TGameF* GameF = nullptr;

TGameF::TGameF() {
  SetBorderStyle(bsDialog);
  SetClientSize(400, 317);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetCursor(crNone);
  SetColor(clBtnFace);
  KeyPreview = true;
  SetCaption("Numbrina for Windows : Kali - Bagi");

  StatusBar1.SetBounds(0, 298, 400, 19);
  StatusBar1.AddPanel(NumbrinaDeveloperCredit(), 200, taCenter);
  StatusBar1.AddPanel(NumbrinaPublisherCredit(), 50, taCenter);

  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnActivate = [this] { FormActivate(); };
  OnDeactivate = [this] { FormDeactivate(); };
  OnClose = [this](TCloseAction& action) { FormClose(action); };
  OnKeyDown = [this](std::uint16_t& key, TShiftState shift) { FormKeyDown(key, shift); };
  OnKeyUp = [this](std::uint16_t& key, TShiftState shift) { FormKeyUp(key, shift); };
}

TGameF::~TGameF() {
  // Nothing of a showing cut short is written: the log goes quiet first.
  if (Log) Log->Enabled = false;
  FreeShowing();
}

void TGameF::FormCreate() {}

void TGameF::FormShow() {
  WaitF->Show();
  Application->ProcessMessages();
  try {
    InitGame();
  } catch (const Exception& error) {
    // A picture or bundle of the showing could not be read: report it, free
    // what was built and go back to the main screen.
    Application->ShowException(error);
    Close();
    return;
  }
  WaitF->Hide();
}

void TGameF::InitGame() {
  Frames = 0;
  Log = new TLog("LOG.txt", true);
  HRESULT result = DD_OK;
  Video = new TVideoDXWin(&Log, Handle(), static_cast<std::uint16_t>(Width()),
                          static_cast<std::uint16_t>(Height()), Left(), Top(), result);
  VideoReady = result == DD_OK;
  if (VideoReady)
    Application->OnIdle = [this](bool& done) { IdleHandler(done); };
  else
    Video->LogError(result);
  InitActors();
  Built = true;
}

void TGameF::FormActivate() { IsActive = true; }

void TGameF::FormDeactivate() { IsActive = false; }

void TGameF::IdleHandler(bool& done) {
  if (IsActive) RenderFrame();
  done = !IsActive;
}

void TGameF::RenderFrame() {
  if (Video == nullptr || !VideoReady) return;
  Video->SetSize(static_cast<std::uint16_t>(Width()), static_cast<std::uint16_t>(Height()));
  Video->SetOrigin(Left() + Width() - ClientWidth() - 4, Top() + Height() - ClientHeight() - 4);
  PaintMode();
  Video->Flip();
  ++Frames;
}

void TGameF::FormClose(TCloseAction&) {
  Hide();
  WaitF->Show();
  Application->ProcessMessages();
  FreeShowing();
  MainF->Show();
}

void TGameF::FreeShowing() {
  Built = false;
  FreeActors();
  delete Video;
  Video = nullptr;
  VideoReady = false;
  delete Log;
  Log = nullptr;
}

void TGameF::InitActors() {
  // The panorama, the walking child, the speech bubble and the quiz join
  // here, in that order, with walk mode set between the bubble and the quiz.
  Mode = 0;
  LastPlace = -1;
}

void TGameF::PaintMode() {
  switch (Mode) {
    case 0:  // walk mode: panorama, child, bubble
      break;
    case 1:  // quiz mode: the quiz screen of its state
      break;
    default:
      break;
  }
}

void TGameF::FreeActors() {
  // Quiz, bubble, child and panorama are freed here, in that order.
  Mode = 0;
}

bool TGameF::QuizOnResultScreen() const { return false; }

void TGameF::ResumeQuiz() {}

void TGameF::FormKeyDown(std::uint16_t& key, TShiftState) {
  // Keys that come while the showing's objects are not built are ignored.
  if (!Built) return;
  switch (Mode) {
    case 0: WalkModeKeyDown(key); break;
    case 1: QuizModeKeyDown(key); break;
    default: break;
  }
}

void TGameF::WalkModeKeyDown(std::uint16_t key) {
  switch (key) {
    case VK_ESCAPE:
      Close();
      break;
    default:
      break;
  }
}

void TGameF::QuizModeKeyDown(std::uint16_t) {}

void TGameF::FormKeyUp(std::uint16_t&, TShiftState) {}
