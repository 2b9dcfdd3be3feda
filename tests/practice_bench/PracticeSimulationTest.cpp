// The simulation behind the practice benchmark: its questions are the game's
// quiz's, drawn or chosen by the scheduler, and a run replays.
#include <gtest/gtest.h>

#include "PracticeSimulation.h"
#include "RtlSystem.h"
#include "UMathGal.h"

namespace {

// The questions the quiz makes from the same seed and clock, told the same answers.
std::vector<TPracticeAnswer> Replayed(bool practice, std::uint32_t seed, const std::vector<TPracticeAnswer>& answers) {
  std::uint64_t clockMs = 8ull * 3600 * 1000 + seed % 1000;
  SetTimeOfDayClock([&clockMs] { return static_cast<std::uint32_t>(clockMs); });
  SetRandSeed(seed);
  TMathGal quiz;
  quiz.SetRange(100);
  quiz.SetState(0);
  if (practice) quiz.Practice = std::make_unique<TPracticeScheduler>(100);
  std::vector<TPracticeAnswer> asked;
  for (const TPracticeAnswer& answer : answers) {
    quiz.NewQuestion();
    quiz.ShownFirst = quiz.FirstOperand;
    asked.push_back({quiz.IsDivision != 0, quiz.FirstOperand, quiz.SecondOperand, answer.Right, answer.Milliseconds});
    if (quiz.Practice) quiz.Practice->Observe(asked.back());
    clockMs += answer.Milliseconds + 2500;
  }
  SetTimeOfDayClock({});
  return asked;
}

TEST(PracticeSimulation, AsksWhatTheQuizAsksAndReplays) {
  for (const bool practice : {false, true}) {
    SCOPED_TRACE(practice ? "practice mode" : "original draw");
    std::vector<TPracticeAnswer> answers, again;
    const TSimulation run = Simulate(practice, {}, 7919, 400, &answers);
    const TSimulation second = Simulate(practice, {}, 7919, 400, &again);
    EXPECT_EQ(answers, again);
    EXPECT_EQ(run.FluentAfter200, second.FluentAfter200);
    ASSERT_EQ(answers.size(), 400u);
    EXPECT_EQ(Replayed(practice, 7919, answers), answers);
    int inGrid = 0;
    for (const TPracticeAnswer& a : answers) inGrid += FactOfQuestion(a.IsDivision, a.First, a.Second) ? 1 : 0;
    if (practice) EXPECT_EQ(inGrid, 400);
    else EXPECT_LT(inGrid, 200) << "the original draw asks mostly beyond the tables";
  }
}

}  // namespace
