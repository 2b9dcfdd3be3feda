#include "UGameF.h"

#include "BuildSettings.h"
#include "UKidList.h"
#include "SysUtils.h"
#include "ULog.h"
#include "UMainF.h"
#include "UAni.h"
#include "UMathGal.h"
#include "UPicScroll.h"
#include "USpeak.h"
#include "USurfaceDX.h"
#include "UVideoDXWin.h"
#include "UWaitF.h"

TGameF* GameF = nullptr;

namespace {

// The panorama's pictures, numbered 0 to 4 in this order; the ring closes
// from the last back to the first.
constexpr const char* kPanoramaPictures[] = {"02rumah1.jpg", "03rumah2.jpg", "04rumah3.jpg",
                                             "00taman1.jpg", "01taman2.jpg"};
const std::string kWalkerBundle = "Kid.VKT";

// The child is drawn at a fixed place; the panorama moves behind it. Turned to
// a door it is drawn two rows higher for the frame shown on entering.
constexpr std::int32_t kWalkerX = 160;
constexpr std::int32_t kWalkerY = 225;
constexpr std::int32_t kWalkerTurnedY = 223;
constexpr std::int32_t kWalkStep = 10;

// A door is a stretch of one picture: the offsets (inclusive) at which the
// child stands in front of it. Rows are tried in order.
struct TPlace {
  std::uint8_t Number;
  std::uint16_t Picture;
  std::int32_t FirstOffset;
  std::int32_t LastOffset;
};
constexpr TPlace kPlaces[] = {
    {0, 1, 0, 50},
    {1, 1, 140, 230},
    {2, 1, 350, 400},
    {3, 3, 50, 140},
};

// Quiz states, as the quiz numbers them.
constexpr std::uint32_t kQuizIntro = 0;
constexpr std::uint32_t kQuizMenu = 1;
constexpr std::uint32_t kQuizLine = 2;
constexpr std::uint32_t kQuizColumn = 3;
constexpr std::uint32_t kQuizRight = 4;
constexpr std::uint32_t kQuizWrong = 5;

// Keys of the main keyboard row.
constexpr std::uint16_t kKeyZero = '0';
constexpr std::uint16_t kKeyOne = '1';
constexpr std::uint16_t kKeyTwo = '2';
constexpr std::uint16_t kKeyNine = '9';
constexpr std::size_t kAnswerDigits = 4;

// Effect lines of the song list: entering a quiz, and choosing a layout or
// leaving a result screen.
constexpr std::uint8_t kEnterSound = 7;
constexpr std::uint8_t kChooseSound = 8;

}  // namespace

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
    WithOutOfMemoryAsPlatformError([this] { InitGame(); });
  } catch (const Exception& error) {
    // A picture or bundle of the showing could not be read (or memory ran
    // out): report it, free what was built and go back to the main screen.
    Application->ShowException(error);
    Close();
    return;
  }
  WaitF->Hide();
}

void TGameF::InitGame() {
  Frames = 0;
  DrawnFrames = 0;
  LastWalkFrame.reset();
  Log = new TLog("LOG.txt", true);
  // A diagnostic log never stops the game: its failure is shown once the
  // current handler is done, and the showing goes on with the log off.
  Log->OnFailure = [](const Exception& error) {
    Application->Post([message = error.Message()] { Application->ShowException(Exception(message)); });
  };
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
  TellTouchSteering();
}

void TGameF::FormActivate() { IsActive = true; }

void TGameF::FormDeactivate() { IsActive = false; }

void TGameF::IdleHandler(bool& done) {
  if (IsActive) RenderFrame();
  done = !IsActive;
}

void TGameF::RenderFrame() {
  if (Video == nullptr || !VideoReady) return;
  // A child standing still: the frame would be the one on the screen. It is
  // counted and takes its turn, but nothing is drawn, copied or presented.
  const bool walking = Built && Mode == 0;
  const TWalkFrameInputs inputs = walking ? WalkFrameInputs() : TWalkFrameInputs();
  if (walking && SameAsLastFrame(inputs)) {
    PresentSameFrame();
    ++Frames;
    return;
  }
  LastWalkFrame.reset();
  const std::size_t logLines = Log ? Log->Lines.size() : 0;
  const std::uint32_t restores = Video->Restores;
  Video->SetSize(static_cast<std::uint16_t>(Width()), static_cast<std::uint16_t>(Height()));
  Video->SetOrigin(Left() + Width() - ClientWidth() - 4, Top() + Height() - ClientHeight() - 4);
  PaintMode();
  const HRESULT shown = Video->Flip();
  ++Frames;
  ++DrawnFrames;
  // Only a frame drawn whole and quietly stands for the next one: a failure
  // or a log line must come again with the next frame, as ever.
  if (walking && shown == DD_OK && Video->Restores == restores && (Log ? Log->Lines.size() : 0) == logLines)
    LastWalkFrame = WalkFrameInputs();
}

TWalkFrameInputs TGameF::WalkFrameInputs() const {
  TWalkFrameInputs inputs;
  inputs.Left = Left();
  inputs.Top = Top();
  inputs.Width = Width();
  inputs.Height = Height();
  inputs.FormPaints = PaintCount();
  inputs.Restores = Video->Restores;
  inputs.Picture = Scroller->Current;
  inputs.Offset = Scroller->Offset;
  inputs.WalkerFrame = Walker->Frame;
  inputs.Sentence = Speech->SentenceIndex;
  inputs.BubbleLines = Speech->Lines;
  const TKidList& roster = *MainF->Roster;
  if (roster.Current >= 0 && roster.Current < roster.Count()) {
    const TKid& player = roster.Items(roster.Current);
    inputs.PlayerName = player.Name;
    inputs.PlayerScore = player.Score;
    inputs.PlayerColor = player.Color;
  }
  return inputs;
}

bool TGameF::SameAsLastFrame(const TWalkFrameInputs& inputs) const {
  // A lost primary surface is found by drawing: the frame goes ahead.
  return LastWalkFrame && *LastWalkFrame == inputs && Video->Primary && Video->Primary->IsLost() == DD_OK;
}

void TGameF::FormClose(TCloseAction&) {
  // A close command that reaches the window once it is hidden (a second
  // system close) has no showing left to end.
  if (!Visible()) return;
  Hide();
  WaitF->Show();
  Application->ProcessMessages();
  FreeShowing();
  MainF->Show();
}

void TGameF::FreeShowing() {
  Built = false;
  TellTouchSteering();
  LastWalkFrame.reset();
  FreeActors();
  delete Video;
  Video = nullptr;
  VideoReady = false;
  delete Log;
  Log = nullptr;
}

void TGameF::InitActors() {
  Scroller = new TPicScroll(Video, *MainF->Roster);
  for (const char* picture : kPanoramaPictures) Scroller->AddPicture(picture);
  Walker = new TAni(kWalkerBundle, Video);
  // The child stands facing right.
  Walker->StepRight();
  Walker->Stand();
  Speech = new TSpeak(Video);
  Mode = 0;
  Quiz = new TMathGal(Video, MainF->QuizHost);
  LastPlace = -1;
}

void TGameF::PaintMode() {
  // A showing whose objects could not all be built draws nothing.
  if (!Built) return;
  switch (Mode) {
    case 0:
      Scroller->Paint();
      Walker->Paint(kWalkerX, kWalkerY);
      Speech->Paint();
      break;
    case 1:
      Quiz->Paint();
      break;
    default:
      break;
  }
}

void TGameF::FreeActors() {
  // Anything not built (a showing whose building failed) is simply absent.
  delete Quiz;
  Quiz = nullptr;
  delete Speech;
  Speech = nullptr;
  delete Walker;
  Walker = nullptr;
  delete Scroller;
  Scroller = nullptr;
  Mode = 0;
}

std::uint8_t TGameF::PlaceAtWalker() const {
  for (const TPlace& place : kPlaces)
    if (Scroller->Current == place.Picture && Scroller->Offset >= place.FirstOffset &&
        Scroller->Offset <= place.LastOffset)
      return place.Number;
  return kNoPlace;
}

void TGameF::CheckPlace() {
  const std::uint8_t place = PlaceAtWalker();
  Speech->Say(place);
  if (place != kNoPlace && place != LastPlace) {
    LastPlace = Speech->SentenceIndex;
    MainF->PlayMusic(MainF->SongName(static_cast<std::uint8_t>(place + 1)));
  }
}

void TGameF::EnterPlace() {
  const std::uint8_t place = PlaceAtWalker();
  if (place == kNoPlace) return;
  Quiz->SetRange(PlaceRanges[place]);
  Quiz->PreparePractice();
  Mode = 1;
  TellTouchSteering();
  Quiz->SetState(kQuizIntro);
  MainF->StopMusic();
}

void TGameF::LeaveQuiz() {
  Mode = 0;
  TellTouchSteering();
  MainF->StopSound();
}

void TGameF::TellTouchSteering() {
  TRect child{};
  if (Built && Mode == 0 && Walker) {
    // Every frame of the child has one size; a bundle lacking frames has no figure.
    for (const TSurfaceDX* frame : Walker->Frames) {
      if (!frame) continue;
      child = {kWalkerX, kWalkerY, kWalkerX + frame->Width, kWalkerY + frame->Height};
      break;
    }
  }
  SetTouchSteering(child);
}

bool TGameF::QuizOnResultScreen() const {
  return Quiz != nullptr && (Quiz->State == kQuizRight || Quiz->State == kQuizWrong);
}

void TGameF::ResumeQuiz() { Quiz->SetState(Quiz->ResumeState); }

void TGameF::FormKeyDown(std::uint16_t& key, TShiftState) {
  // Keys that come while the showing's objects are not built are ignored.
  if (!Built) return;
  // Any key hides the bubble, in either mode.
  Speech->Say(kNoPlace);
  switch (Mode) {
    case 0: WalkModeKeyDown(key); break;
    case 1: QuizModeKeyDown(key); break;
    default: break;
  }
}

void TGameF::WalkModeKeyDown(std::uint16_t key) {
  switch (key) {
    case VK_LEFT:
      Scroller->Scroll(-kWalkStep);
      Walker->StepLeft();
      CheckPlace();
      break;
    case VK_RIGHT:
      Scroller->Scroll(kWalkStep);
      Walker->StepRight();
      CheckPlace();
      break;
    case VK_RETURN:
    case VK_UP:
      // The child turns to the door and that frame is shown before the quiz
      // (if the child stands at a door) takes over.
      Walker->Reset();
      Walker->Paint(kWalkerX, kWalkerTurnedY);
      RenderFrame();
      Quiz->SetState(kQuizIntro);
      EnterPlace();
      if (Mode == 1) MainF->PlaySound(MainF->SongName(kEnterSound));
      break;
    case VK_ESCAPE:
      Close();
      break;
    default:
      break;
  }
}

void TGameF::QuizModeKeyDown(std::uint16_t key) {
  switch (Quiz->State) {
    case kQuizMenu:
      if (key == VK_ESCAPE) {
        LeaveQuiz();
      } else if (key == kKeyOne || key == kKeyTwo) {
        MainF->PlaySound(MainF->SongName(kChooseSound));
        Quiz->SetState(key == kKeyOne ? kQuizLine : kQuizColumn);
      }
      break;
    case kQuizLine:
    case kQuizColumn:
      AnswerKey(key);
      break;
    case kQuizRight:
    case kQuizWrong:
      if (key == VK_ESCAPE) {
        LeaveQuiz();
      } else if (key != 0) {
        MainF->PlaySound(MainF->SongName(kChooseSound));
        Quiz->NextQuestion();
      }
      break;
    default:  // the intro takes no keys
      break;
  }
}

void TGameF::AnswerKey(std::uint16_t key) {
  std::string& answer = Quiz->Answer;
  if (key >= kKeyZero && key <= kKeyNine) {
    if (answer.size() < kAnswerDigits) answer += static_cast<char>(key);
  } else if (key == VK_RETURN) {
    if (!answer.empty()) Quiz->CheckAnswer();
  } else if (key == VK_BACK) {
    if (!answer.empty()) answer.pop_back();
  } else if (key == VK_ESCAPE) {
    LeaveQuiz();
  }
}

void TGameF::FormKeyUp(std::uint16_t& key, TShiftState) {
  if (!Built || Mode != 0) return;
  if (key == VK_LEFT || key == VK_RIGHT) Walker->Stand();
}
