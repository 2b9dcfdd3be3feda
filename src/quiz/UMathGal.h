#pragma once
// The arithmetic quiz of the game window: a small state machine that opens
// the range's picture, offers the two layouts, asks multiplications and
// divisions, judges the typed answer, scores it into the current player's
// record, plays its jingles through the main screen and draws the screen of
// its state into the back buffer once per frame.
//
// States: 0 intro, 1 layout menu, 2 question on one line, 3 question as a
// column, 4 right answer, 5 wrong answer.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Types.h"
#include "UPracticeScheduler.h"
#include "UScoredAnswer.h"

class TCanvas;
class TFireWork;
class TMathGalHost;
class TSurfaceDX;
class TVideoDXWin;

// Texts between the operands: multiplication, and division with the
// Windows-1252 division sign.
inline const std::string kMultiplyText = " x ";
inline const std::string kDivideText = " \xF7 ";

// The colour "SALAH" starts in; it blinks between this and white.
constexpr TColor kWrongRed = RGB(255, 0, 0);

class TMathGal {
 public:
  // The question part alone, without presenter, pictures or host: SetRange,
  // NewQuestion and SetState work; Paint draws nothing. CheckAnswer and
  // NextQuestion need the host and must not be called on it.
  TMathGal() = default;
  // Loads the reward bundle "Reward.VKT" and the pictures "Frog.jpg",
  // "Cat.jpg", "Girl.jpg", "caravan.jpg" (the last three at the size of the
  // first), "Select.bmp" and "Frame.jpg" into surfaces of the presenter, enters
  // state 0 and reseeds the random generator. A file or picture error frees
  // everything built so far and passes to the caller.
  TMathGal(TVideoDXWin* video, TMathGalHost& host);
  // Frees the frame picture, the menu picture, the four backgrounds, the
  // fireworks and the reward pictures, in that order.
  ~TMathGal();
  TMathGal(const TMathGal&) = delete;
  TMathGal& operator=(const TMathGal&) = delete;

  // Draws the screen of the current state into the back buffer and advances
  // its animation by one frame. The last intro frame moves on to the menu
  // with the first question; the question screens remember their state in
  // ResumeState.
  void Paint();
  // Enters state s. State 0 resets the intro's animation, the numbers and the
  // answer; states 2 and 3 clear the answer; nothing else changes.
  void SetState(std::uint32_t s);
  // Range becomes r; RangeIndex becomes 0, 1, 2, 3 for 10, 100, 1000, 10000
  // and stays as it was for any other value.
  void SetRange(std::uint16_t r);
  // Makes the next question; Asked grows by 1. Multiplication or division at
  // random; a new first operand only while it equals the one on screen; then a
  // reseed from the clock and up to 51 random tries for an answer below Range,
  // falling back to a fixed pair of the range. Range must be 10, 100, 1000 or
  // 10000.
  void NewQuestion();
  // Practice mode for the visit to the door whose range has just been set:
  // the host's scheduler with the current player's answers so far, or none
  // (practice off, or a range it does not cover).
  void PreparePractice();
  // Leaves a result screen: a new question, an empty answer, back to the
  // question state, and the result music stopped.
  void NextQuestion();
  // Judges Answer (one to four digits) against Expected, scores it into the
  // current player's record and moves to state 4 or 5. The result music is
  // started first: when it fails, nothing else happens and the error passes on.
  void CheckAnswer();
  // A new firework in the slot at a random place and colour (the slot must be
  // empty or its firework already freed).
  void NewFirework(int slot);
  // Paints the fireworks in the slots and replaces each that is spent.
  void PaintFireworks(TCanvas& canvas);

  // The score line of the question screens.
  std::string ScoreLineText() const;

  // Fields in declaration order.
  TVideoDXWin* Video = nullptr;
  std::uint32_t State = 0;
  std::array<TSurfaceDX*, 4> Backgrounds{};  // by RangeIndex; owned
  TSurfaceDX* SelectPicture = nullptr;       // owned
  TSurfaceDX* FramePicture = nullptr;        // owned
  std::uint16_t FirstOperand = 0;
  std::uint16_t SecondOperand = 0;
  std::uint16_t ShownFirst = 0;   // first operand as displayed, rolling toward FirstOperand
  std::uint16_t ShownSecond = 0;  // second operand as displayed
  std::uint8_t IsDivision = 0;    // 0 multiplication, 1 division
  std::string Answer;             // the digits typed so far, at most 4; edited by the game window
  std::int32_t Expected = 0;
  std::uint32_t ResumeState = 0;  // question state a result screen returns to
  std::int32_t Asked = 0;         // questions presented since the intro ended
  std::int32_t RightAnswers = 0;  // right answers since the intro ended
  std::string OperatorText;
  std::uint16_t Range = 0;
  std::uint8_t RangeIndex = 0;
  std::array<TFireWork*, 4> Fireworks{};  // each possibly none; owned
  std::uint8_t MessageStyle = 0;          // 0 shaking, 1 growing
  std::string Message;                    // "BENAR" or "HEBAT"
  std::uint8_t RewardIndex = 0;
  std::vector<TSurfaceDX*> Rewards;  // one per picture of the reward bundle; each owned
  std::int32_t AnimValue = 0;
  std::int32_t AnimTicks = 0;
  std::int32_t RewardExtraW = 0;
  std::int32_t RewardExtraH = 0;

  // Practice mode: chooses the numbers of the questions while set and made
  // for Range; told of every answer scored. None: the questions are drawn.
  std::unique_ptr<TPracticeScheduler> Practice;
  // The question on screen was chosen by Practice.
  bool QuestionFromPractice = false;

 private:
  void Build();
  void FreeAll();
  bool IsPerfectRun() const;
  void ScoreRight();
  void ScoreWrong();
  // The clock's time at the first frame of the question on screen, and at
  // the first frame that shows it complete (its numbers no longer rolling),
  // each taken by that frame. An answer is timed from the complete question,
  // or from the first frame when Enter comes before the numbers have stopped.
  void NoteQuestionShown();
  std::uint32_t AnswerMilliseconds(bool& fromReady) const;

  void MakePracticeQuestion();
  void MakeMultiplication();
  void MakeDivision();

  // The screens, one per state, and the parts they share.
  void PaintIntro();
  void PaintMenu();
  void PaintLineQuestion();
  void PaintColumnQuestion();
  void PaintRight();
  void PaintWrong();
  void PaintScoreLine(TCanvas& canvas);
  void PaintPrompt(TCanvas& canvas);
  void PaintMessage(TCanvas& canvas);
  void RollNumbers();
  bool NumbersArrived() const;
  void DrawBackground(TSurfaceDX* surface);
  void DrawReward();

  TMathGalHost* Host = nullptr;
  bool QuestionShowPending = false;   // a new question whose first frame is still to come
  bool QuestionReadyPending = false;  // ...whose first complete frame is still to come
  std::uint64_t QuestionShownAt = 0;
  std::uint64_t QuestionReadyAt = 0;
};
