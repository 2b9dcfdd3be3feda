#pragma once
// The game window: each showing builds a log, a windowed presenter and the
// objects of walk mode and quiz mode; while the window is active the idle hook
// composes and presents one frame per idle cycle.
#include <array>
#include <cstdint>

#include "ComCtrls.h"
#include "DDraw.h"
#include "Forms.h"

class TLog;
class TVideoDXWin;
class TPicScroll;
class TAni;
class TSpeak;
class TMathGal;

// The quiz's number range at each of the four doors.
inline constexpr std::array<std::uint16_t, 4> PlaceRanges{10, 100, 1000, 10000};
// What PlaceAtWalker reports where the child stands at no door.
inline constexpr std::uint8_t kNoPlace = 255;

class TGameF : public TForm {
 public:
  TGameF();
  // Frees what a showing still holds without writing anything (the program
  // stopped while the window was shown).
  ~TGameF() override;

  TStatusBar StatusBar1{this};

  TVideoDXWin* Video = nullptr;
  TPicScroll* Scroller = nullptr;
  TAni* Walker = nullptr;
  TSpeak* Speech = nullptr;
  TMathGal* Quiz = nullptr;
  // The last place whose music was started in this showing; -1 for none.
  std::int32_t LastPlace = -1;
  TLog* Log = nullptr;
  bool IsActive = false;
  std::uint8_t Mode = 0;  // 0 walk mode, 1 quiz mode

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormActivate();
  void FormDeactivate();
  void FormClose(TCloseAction& action);
  void FormKeyDown(std::uint16_t& key, TShiftState shift);
  void FormKeyUp(std::uint16_t& key, TShiftState shift);

  // Builds the objects of a showing.
  void InitGame();
  // The application's idle hook: a frame while the window is active.
  void IdleHandler(bool& done);
  // Composes one frame in the back buffer and presents it.
  void RenderFrame();

  // The objects of the two modes: built in walk mode, drawn by mode, freed
  // quiz first and panorama last.
  void InitActors();
  void PaintMode();
  void FreeActors();

  // The door (0 to 3) the child stands at, found from the panorama's view
  // position, or kNoPlace.
  std::uint8_t PlaceAtWalker() const;
  // After each step: the bubble of the place, and its music when the place
  // differs from the last one whose music started.
  void CheckPlace();
  // Opens the quiz of the door the child stands at, if any.
  void EnterPlace();
  // Back to walk mode; the quiz keeps its state.
  void LeaveQuiz();
  // Answer entry in the question states: main-row digits, Enter, Backspace, Esc.
  void AnswerKey(std::uint16_t key);

  // The effect channel's completion asks whether the quiz shows a result
  // screen (state 4 or 5), and then takes it back to its question state.
  bool QuizOnResultScreen() const;
  void ResumeQuiz();

  // Frames presented in this showing.
  int FramesRendered() const { return Frames; }
  // Whether the presenter of this showing was created.
  bool PresenterReady() const { return VideoReady; }

 private:
  void WalkModeKeyDown(std::uint16_t key);
  void QuizModeKeyDown(std::uint16_t key);
  // Frees the objects of a showing, presenter and log last.
  void FreeShowing();

  bool VideoReady = false;
  // Set once the objects of a showing are built, cleared before they are freed.
  bool Built = false;
  int Frames = 0;
};

extern TGameF* GameF;
