/*
 * Simulates a learner who gains strength in table facts by answering and loses it over time. The
 * constructor fills Facts and maps questions to them through Index. Answer settles forgetting,
 * draws correctness and time, then may raise the strength, while the counting methods change
 * nothing. Draws share one generator, so equal seeds repeat a run only with the same sequence of
 * questions.
 */
#include "LearnerModel.h"

#include <cmath>

namespace {

constexpr int kRange = 100;
constexpr double kFluentMs = 3000;
constexpr int kMaxStrength = 12;

// Gives 0 to 199: division with A = 7 and B = 8 lands at (10 + 7 - 1) * 10 + 8 - 1 = 167.
int Slot(const TPracticeFact& fact) { return ((fact.IsDivision ? 10 : 0) + fact.A - 1) * 10 + fact.B - 1; }

}  // namespace

TLearner::TLearner(const TLearnerParameters& parameters, std::uint32_t seed)
    : P(parameters), Random(seed), Index(200, -1) {
  std::uniform_real_distribution<double> share(0, 1);
  for (int a = 1; a <= 10; ++a)
    for (int b = 1; b <= 10; ++b)
      for (bool division : {false, true}) {
        // Drops only 10 x 10, in both kinds, leaving 198 facts. Its slots keep -1.
        if (a * b >= kRange) continue;
        const TPracticeFact fact{division, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
        Index[static_cast<std::size_t>(Slot(fact))] = static_cast<int>(Facts.size());
        TFact state;
        if (share(Random) < P.KnownAtStart) state.Strength = P.Learnt + 1;
        state.Drawable = !(division && b == 1);
        Facts.push_back(state);
      }
}

int TLearner::IndexOf(const TPracticeFact& fact) const { return Index[static_cast<std::size_t>(Slot(fact))]; }

int TLearner::StrengthAt(const TFact& fact, int now) const {
  int strength = fact.Strength;
  long gap = now - fact.LastSeen;
  // With the defaults, strength 3 lasts 480 questions. A gap of 600 costs one step and leaves 120,
  // which strength 2 just survives, so the result is 2.
  for (long keep = P.Retention * std::lround(std::pow(P.Growth, strength - 1)); strength > 0 && gap > keep;
       keep = P.Retention * std::lround(std::pow(P.Growth, strength - 1))) {
    gap -= keep;
    --strength;
  }
  return strength;
}

double TLearner::Milliseconds(int strength) const { return P.FastMs + P.SlowMs * std::pow(P.Quicken, strength); }

bool TLearner::Fluent(const TFact& fact, int now) const {
  const int strength = StrengthAt(fact, now);
  return strength >= P.Learnt && Milliseconds(strength) <= kFluentMs;
}

TPracticeAnswer TLearner::Answer(bool isDivision, std::int32_t first, std::int32_t second, int now) {
  std::uniform_real_distribution<double> chance(0, 1);
  std::uniform_real_distribution<double> spread(0.8, 1.2);
  TPracticeAnswer answer{isDivision, first, second, false, 0};
  const std::optional<TPracticeFact> fact = FactOfQuestion(isDivision, first, second);
  const int index = fact && (isDivision || first * second < kRange) ? IndexOf(*fact) : -1;
  if (index < 0) {
    answer.Right = chance(Random) < P.OtherRight;
    answer.Milliseconds = static_cast<std::uint32_t>(P.OtherMs * spread(Random));
    return answer;
  }
  TFact& state = Facts[static_cast<std::size_t>(index)];
  // Forgetting must be settled before LastSeen moves, or the gap would be lost.
  state.Strength = StrengthAt(state, now);
  state.LastSeen = now;
  const bool learnt = state.Strength >= P.Learnt;
  answer.Right = chance(Random) < (learnt ? 1 - P.Slip : P.WorkOut + P.WorkOutGain * state.Strength);
  answer.Milliseconds = static_cast<std::uint32_t>(Milliseconds(state.Strength) * spread(Random));
  // A fact at strength 0 may rise at once. After a raise at question 10, the default spacing
  // allows the next at 13.
  if (answer.Right && state.Strength < kMaxStrength && (state.Strength == 0 || now - state.LastRaise >= P.MinSpacing)) {
    ++state.Strength;
    state.LastRaise = now;
  }
  return answer;
}

int TLearner::FluentCount(int now) const {
  int fluent = 0;
  for (const TFact& fact : Facts) fluent += Fluent(fact, now) ? 1 : 0;
  return fluent;
}

int TLearner::FluentDrawableCount(int now) const {
  int fluent = 0;
  for (const TFact& fact : Facts) fluent += fact.Drawable && Fluent(fact, now) ? 1 : 0;
  return fluent;
}
