// Whole frames of every screen of the game window, as the program composes
// them: the back buffer made anew at the window's size, everything the screen
// draws, the copy to the window's place on the primary surface and the
// presentation of the client pixels to the headless backend. The program runs
// with the game's own data and is brought to the game window; each benchmark
// puts the window into one screen and times its frames.
//
// Animations that end (the intro's opening, rolling numbers, a shrinking
// reward) are started again whenever they end, so every timed frame is one
// of the animation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "GameSession.h"
#include "RtlSystem.h"
#include "UAni.h"
#include "UFireWork.h"
#include "UGameF.h"
#include "UMathGal.h"
#include "UPicScroll.h"
#include "USpeak.h"
#include "USurfaceDX.h"

namespace {

// The least time of the repetitions: the run least disturbed by the rest of
// the machine.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// Ranges of the doors: the largest numbers make the longest texts.
constexpr std::uint16_t kLargestRange = 10000;
// The picture holding door 0, at offsets 0 to 50: the view crosses into the
// next picture there.
constexpr std::uint16_t kDoorPicture = 1;
constexpr std::uint8_t kDoor = 0;

TMathGal& QuizScreen(std::uint32_t quizState, std::uint16_t range = kLargestRange) {
  GameF->Mode = 1;
  TMathGal& quiz = *GameF->Quiz;
  quiz.SetRange(range);
  quiz.SetState(quizState);
  return quiz;
}

// A question with its numbers on screen.
void AskQuestion(TMathGal& quiz, std::uint32_t layout) {
  SetRandSeed(7);
  quiz.NewQuestion();
  quiz.SetState(layout);
  quiz.Answer = "12";
}

// A result screen whose reward starts again at twice its size when it has
// shrunk to its own.
void RestartReward(TMathGal& quiz) {
  if (quiz.RewardExtraW > 0 || quiz.RewardExtraH > 0 || quiz.Rewards.empty()) return;
  quiz.RewardExtraW = quiz.Rewards[quiz.RewardIndex]->Width;
  quiz.RewardExtraH = quiz.Rewards[quiz.RewardIndex]->Height;
}

void RightAnswerScreen(TMathGal& quiz, bool perfectRun) {
  quiz.State = 4;
  quiz.ResumeState = 2;
  quiz.Asked = 10;
  quiz.RightAnswers = perfectRun ? 10 : 9;
  quiz.Message = perfectRun ? "HEBAT" : "BENAR";
  quiz.MessageStyle = perfectRun ? 1 : 0;
  quiz.RewardIndex = 0;
  quiz.RewardExtraW = 0;
  quiz.RewardExtraH = 0;
  quiz.AnimValue = 0;
  quiz.AnimTicks = 0;
  RestartReward(quiz);
}

void BM_WalkFrame(benchmark::State& state) {
  TGameF& game = *GameF;
  game.Mode = 0;
  game.Scroller->Current = kDoorPicture;
  game.Speech->Say(kDoor);
  int step = 0;
  for (auto _ : state) {
    // Walking right in front of the door, the seam in view.
    game.Scroller->Offset = 10 + 10 * (step++ % 5);
    game.Walker->StepRight();
    game.RenderFrame();
  }
}
BENCHMARK(BM_WalkFrame)->ComputeStatistics("min", Least)->Unit(benchmark::kMicrosecond);

void BM_QuizIntroFrame(benchmark::State& state) {
  TMathGal& quiz = QuizScreen(0);
  for (auto _ : state) {
    // The last step of the opening moves on to the menu: open again.
    if (quiz.State != 0) quiz.SetState(0);
    GameF->RenderFrame();
  }
}
BENCHMARK(BM_QuizIntroFrame)->ComputeStatistics("min", Least)->Unit(benchmark::kMicrosecond);

void BM_QuizMenuFrame(benchmark::State& state) {
  QuizScreen(1);
  for (auto _ : state) GameF->RenderFrame();
}
BENCHMARK(BM_QuizMenuFrame)->ComputeStatistics("min", Least)->Unit(benchmark::kMicrosecond);

void BM_LineQuestionFrame(benchmark::State& state) {
  TMathGal& quiz = QuizScreen(1);
  AskQuestion(quiz, 2);
  quiz.ShownFirst = quiz.FirstOperand;
  quiz.ShownSecond = quiz.SecondOperand;
  for (auto _ : state) GameF->RenderFrame();
}
BENCHMARK(BM_LineQuestionFrame)->ComputeStatistics("min", Least)->Unit(benchmark::kMicrosecond);

void BM_ColumnQuestionRollingFrame(benchmark::State& state) {
  TMathGal& quiz = QuizScreen(1);
  AskQuestion(quiz, 3);
  for (auto _ : state) {
    if (quiz.ShownFirst == quiz.FirstOperand && quiz.ShownSecond == quiz.SecondOperand) {
      quiz.ShownFirst = 0;
      quiz.ShownSecond = 0;
    }
    GameF->RenderFrame();
  }
}
BENCHMARK(BM_ColumnQuestionRollingFrame)->ComputeStatistics("min", Least)->Unit(benchmark::kMicrosecond);

void BM_BenarFrame(benchmark::State& state) {
  TMathGal& quiz = QuizScreen(1);
  RightAnswerScreen(quiz, false);
  for (auto _ : state) {
    RestartReward(quiz);
    GameF->RenderFrame();
  }
}
BENCHMARK(BM_BenarFrame)->ComputeStatistics("min", Least)->Unit(benchmark::kMicrosecond);

void BM_HebatFrame(benchmark::State& state) {
  TMathGal& quiz = QuizScreen(1);
  RightAnswerScreen(quiz, true);
  SetRandSeed(11);
  for (int slot = 0; slot < static_cast<int>(quiz.Fireworks.size()); ++slot) {
    delete quiz.Fireworks[static_cast<std::size_t>(slot)];
    quiz.Fireworks[static_cast<std::size_t>(slot)] = nullptr;
    quiz.NewFirework(slot);
  }
  for (auto _ : state) {
    RestartReward(quiz);
    GameF->RenderFrame();
  }
}
BENCHMARK(BM_HebatFrame)->ComputeStatistics("min", Least)->Unit(benchmark::kMicrosecond);

void BM_SalahFrame(benchmark::State& state) {
  TMathGal& quiz = QuizScreen(1);
  AskQuestion(quiz, 2);
  quiz.State = 5;
  quiz.AnimValue = static_cast<std::int32_t>(kWrongRed);
  quiz.AnimTicks = 0;
  for (auto _ : state) GameF->RenderFrame();
}
BENCHMARK(BM_SalahFrame)->ComputeStatistics("min", Least)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // No sound card is needed: the screens are timed, not the music.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  try {
    const TScratchFolder folder(GameDataFolder());
    const auto start = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const std::string error = RunAtGameWindow([] { benchmark::RunSpecifiedBenchmarks(); });
    std::filesystem::current_path(start);
    if (!error.empty()) {
      std::cerr << "frame_bench: " << error << '\n';
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << "frame_bench: " << error.what() << '\n';
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
