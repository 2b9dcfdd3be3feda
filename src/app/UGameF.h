#pragma once
// The game window: each showing builds a log, a windowed presenter and the
// objects of walk mode and quiz mode; while the window is active the idle hook
// composes and presents one frame per idle cycle.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// Everything a walk-mode frame's pixels are made from, besides the pictures
// themselves: two frames with equal inputs are equal pixel for pixel.
struct TWalkFrameInputs {
  int Left = 0, Top = 0, Width = 0, Height = 0;  // the window's place and size
  std::uint32_t FormPaints = 0;                   // the form painted over the frame
  std::uint32_t Restores = 0;                     // surfaces brought back black
  std::uint16_t Picture = 0;                      // the panorama's view
  std::int32_t Offset = 0;
  std::uint8_t WalkerFrame = 0;
  std::uint8_t Sentence = 0;                      // the bubble
  std::vector<std::string> BubbleLines;
  std::string PlayerName;                         // the player line
  std::int32_t PlayerScore = 0;
  std::uint32_t PlayerColor = 0;
  bool operator==(const TWalkFrameInputs&) const = default;
};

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
  // Where the child stands in walk mode, for a screen steered by touch (a
  // finger held beside the child walks that way, a tap on it is Enter); in
  // quiz mode or without a showing, nothing is steered.
  void TellTouchSteering();
  // Answer entry in the question states: main-row digits, Enter, Backspace, Esc.
  void AnswerKey(std::uint16_t key);

  // The effect channel's completion asks whether the quiz shows a result
  // screen (state 4 or 5), and then takes it back to its question state.
  bool QuizOnResultScreen() const;
  void ResumeQuiz();

  // Frames of this showing, drawn or not.
  int FramesRendered() const { return Frames; }
  // Frames of this showing that were drawn and presented: a walk-mode frame
  // made of the same inputs as the one before is counted but not drawn.
  int FramesDrawn() const { return DrawnFrames; }
  // Whether the presenter of this showing was created.
  bool PresenterReady() const { return VideoReady; }

 private:
  void WalkModeKeyDown(std::uint16_t key);
  void QuizModeKeyDown(std::uint16_t key);
  // Frees the objects of a showing, presenter and log last.
  void FreeShowing();
  TWalkFrameInputs WalkFrameInputs() const;
  // Whether this frame would show exactly what the last one drawn showed.
  bool SameAsLastFrame(const TWalkFrameInputs& inputs) const;

  bool VideoReady = false;
  // Set once the objects of a showing are built, cleared before they are freed.
  bool Built = false;
  int Frames = 0;
  int DrawnFrames = 0;
  // The inputs of the last walk-mode frame that was drawn whole, without a
  // failure or a line in the log; none when the last frame drew anything else.
  std::optional<TWalkFrameInputs> LastWalkFrame;
};

extern TGameF* GameF;
