#include "PracticeSimulation.h"

#include <set>

#include "RtlSystem.h"
#include "UMathGal.h"

namespace {

constexpr std::uint16_t kRange = 100;
constexpr int kWeek = 200;
// Whether every fact is fluent is looked at every so many questions.
constexpr int kLookEvery = 5;
// A result screen and the next question's numbers rolling in, milliseconds.
constexpr std::uint64_t kBetweenQuestionsMs = 2500;

}  // namespace

TSimulation Simulate(bool practice, const TLearnerParameters& parameters, std::uint32_t seed, int maxQuestions,
                     std::vector<TPracticeAnswer>* answers) {
  TLearner child(parameters, seed);
  // The game's generator and its clock, as in a school morning.
  std::uint64_t clockMs = 8ull * 3600 * 1000 + seed % 1000;
  SetTimeOfDayClock([&clockMs] { return static_cast<std::uint32_t>(clockMs % (24ull * 3600 * 1000)); });
  SetRandSeed(seed);
  TMathGal quiz;
  quiz.SetRange(kRange);
  quiz.SetState(0);
  if (practice) quiz.Practice = std::make_unique<TPracticeScheduler>(kRange);

  TSimulation result;
  // The facts asked so far (a fact never asked is no fact the record shows
  // fluent), and of them those the original draw can ask.
  std::set<int> asked;
  int askedDrawable = 0;
  int now = 0;
  for (; now < maxQuestions; ++now) {
    quiz.NewQuestion();
    quiz.ShownFirst = quiz.FirstOperand;  // the numbers settle on the screen before the child answers
    TScoredAnswer scored;
    scored.IsDivision = quiz.IsDivision != 0;
    scored.First = quiz.FirstOperand;
    scored.Second = quiz.SecondOperand;
    const TPracticeAnswer answer = child.Answer(scored.IsDivision, scored.First, scored.Second, now);
    scored.Right = answer.Right;
    scored.Milliseconds = answer.Milliseconds;
    if (answers != nullptr) answers->push_back(answer);
    // What the quiz's CheckAnswer tells the scheduler.
    if (quiz.Practice) quiz.Practice->Observe(PracticeAnswerOf(scored));
    if (const auto fact = FactOfQuestion(scored.IsDivision, scored.First, scored.Second)) {
      if (asked.insert((fact->IsDivision ? 100 : 0) + fact->A * 10 + fact->B).second && !(fact->IsDivision && fact->B == 1))
        ++askedDrawable;
    }
    clockMs += answer.Milliseconds + kBetweenQuestionsMs;
    if (now + 1 == kWeek) result.FluentAfter200 = child.FluentCount(now + 1);
    if ((now + 1) % kLookEvery != 0) continue;
    if (result.QuestionsUntilDrawableFluent < 0 && askedDrawable == child.DrawableCount() &&
        child.FluentDrawableCount(now + 1) == child.DrawableCount())
      result.QuestionsUntilDrawableFluent = now + 1;
    if (static_cast<int>(asked.size()) == child.FactCount() && child.FluentCount(now + 1) == child.FactCount()) {
      result.QuestionsUntilFluent = now + 1;
      ++now;
      break;
    }
  }
  if (now < kWeek) result.FluentAfter200 = child.FactCount();
  result.Questions = now;
  result.FactsNeverAsked = child.FactCount() - static_cast<int>(asked.size());
  SetTimeOfDayClock({});
  return result;
}
