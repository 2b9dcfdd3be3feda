// The question maker of the quiz.
#include "UMathGal.h"

#include <array>

#include "RtlSystem.h"

namespace {

struct TPair {
  std::uint16_t First;
  std::uint16_t Second;
};
using TPairRow = std::array<TPair, 6>;

// Good pairs for each range (by RangeIndex), used when the random search finds
// none. One random index picks both numbers; every answer is below its range.
constexpr std::array<TPairRow, 4> kMultiplicationPairs = {{
    {{{2, 4}, {3, 2}, {4, 2}, {2, 2}, {2, 3}, {3, 3}}},
    {{{14, 7}, {3, 21}, {45, 2}, {2, 37}, {19, 5}, {8, 3}}},
    {{{32, 8}, {33, 21}, {45, 12}, {51, 17}, {19, 17}, {81, 7}}},
    {{{43, 73}, {17, 88}, {621, 13}, {173, 37}, {315, 23}, {71, 91}}},
}};

// Every pair divides exactly. The last pair of range 100, 84 / 7 = 12, was
// chosen by us in the manner of its row (answers from 4 to 12).
constexpr std::array<TPairRow, 4> kDivisionPairs = {{
    {{{8, 2}, {6, 2}, {9, 3}, {6, 3}, {4, 2}, {8, 4}}},
    {{{64, 16}, {96, 12}, {52, 13}, {68, 17}, {36, 3}, {84, 7}}},
    {{{480, 15}, {418, 22}, {169, 13}, {289, 17}, {512, 16}, {630, 42}}},
    {{{4815, 321}, {7488, 24}, {4872, 6}, {8064, 126}, {7701, 17}, {5712, 357}}},
}};

constexpr int kSearchAttempts = 51;

}  // namespace

void TMathGal::NewQuestion() {
  ++Asked;
  QuestionShowPending = true;
  QuestionReadyPending = true;
  QuestionFromPractice = Practice != nullptr && Practice->Range() == Range;
  if (QuestionFromPractice) {
    MakePracticeQuestion();
    return;
  }
  IsDivision = static_cast<std::uint8_t>(Random(2));
  // A first operand still rolling on screen is kept; a settled one is replaced.
  while (FirstOperand == ShownFirst) FirstOperand = static_cast<std::uint16_t>(Random(Range));
  Randomize();
  if (IsDivision == 0) {
    MakeMultiplication();
  } else {
    MakeDivision();
  }
}

// The scheduler's choice takes its chances from the shared generator; the
// reseed after it leaves the generator as every question leaves it, freshly
// seeded from the clock, for the reward and fireworks that follow.
void TMathGal::MakePracticeQuestion() {
  const TPracticeFact fact = Practice->Next([](std::uint32_t n) { return Random(n); });
  Randomize();
  IsDivision = fact.IsDivision ? 1 : 0;
  FirstOperand = fact.First();
  SecondOperand = fact.Second();
  Expected = fact.Expected();
  OperatorText = fact.IsDivision ? kDivideText : kMultiplyText;
}

void TMathGal::MakeMultiplication() {
  bool found = false;
  for (int attempt = 0; attempt < kSearchAttempts && !found; ++attempt) {
    SecondOperand = static_cast<std::uint16_t>(Random(Range));
    Expected = static_cast<std::int32_t>(std::uint32_t{FirstOperand} * SecondOperand);
    found = Expected < Range;
  }
  if (!found) {
    const TPair& pair = kMultiplicationPairs[RangeIndex][Random(6)];
    FirstOperand = pair.First;
    SecondOperand = pair.Second;
    Expected = static_cast<std::int32_t>(std::uint32_t{FirstOperand} * SecondOperand);
  }
  OperatorText = kMultiplyText;
}

void TMathGal::MakeDivision() {
  bool found = false;
  for (int attempt = 0; attempt < kSearchAttempts && !found; ++attempt) {
    SecondOperand = static_cast<std::uint16_t>(Random(FirstOperand));
    found = SecondOperand != 0 && FirstOperand % SecondOperand == 0;
  }
  if (!found) {
    const TPair& pair = kDivisionPairs[RangeIndex][Random(6)];
    FirstOperand = pair.First;
    SecondOperand = pair.Second;
  }
  Expected = static_cast<std::int32_t>(FirstOperand / SecondOperand);
  OperatorText = kDivideText;
}
