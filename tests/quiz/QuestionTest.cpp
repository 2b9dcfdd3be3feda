/*
 * Checks how a quiz question is made, by fixing the random seed and the clock, asking for one
 * question and reading back the operands, operator and answer. Seed and clock are state shared by
 * every quiz in the process, so each test sets them before asking and the fixture drops the clock
 * afterwards. Fixed cases pin exact draws and the fallback pairs, a long run checks the rules that
 * every question must meet, and the last test covers the practice scheduler.
 */
#include <gtest/gtest.h>

#include "RtlSystem.h"
#include "UMathGal.h"

namespace {

// Seeds whose first draw below 2 gives a multiplication (0) or a division (1).
constexpr std::uint32_t kMultiplySeed = 0;
// Seed 0 steps to 1, and 1 * 2 has a high word of 0. Seed 1000000 steps to 4034218817 (modulo
// 2^32), and twice that has a high word of 1.
constexpr std::uint32_t kDivideSeed = 1000000;

// When first and shown differ, the numbers are still rolling and the first operand is kept; when
// they are equal it has settled and a new one is drawn.
struct TStart {
  std::uint32_t seed, clock;
  std::uint16_t range, first, shown;
};

void Ask(TMathGal& quiz, const TStart& s) {
  quiz.SetRange(s.range);
  quiz.FirstOperand = s.first;
  quiz.ShownFirst = s.shown;
  SetRandSeed(s.seed);
  // The clock is copied into the lambda because it stays installed after Ask returns, when a
  // TStart written in the call is already gone.
  SetTimeOfDayClock([clock = s.clock] { return clock; });
  quiz.NewQuestion();
}

class QuestionTest : public ::testing::Test {
 protected:
  // Runs after the test body, so a clock that refers to a local of that body is not left installed
  // for the next test.
  void TearDown() override { SetTimeOfDayClock({}); }
};

}  // namespace

TEST_F(QuestionTest, SetRangeChoosesTheIndexOfTheFourRangesOnly) {
  TMathGal quiz;
  // The steps share one quiz, so their order matters: an unlisted range is stored but leaves the
  // index alone, as 50 after 10000 still gives 3.
  const struct { std::uint16_t range; std::uint8_t index; } steps[] = {
      {100, 1}, {10000, 3}, {50, 3}, {10, 0}, {0, 0}, {1000, 2}, {9999, 2}};
  for (const auto& s : steps) {
    quiz.SetRange(s.range);
    EXPECT_EQ(quiz.Range, s.range);
    EXPECT_EQ(quiz.RangeIndex, s.index) << s.range;
  }
}

// Expected outcomes worked out apart from this code with a model of the
// generator: seed = seed * 134775813 + 1, draw = high 32 bits of seed * n.
TEST_F(QuestionTest, FollowsTheGeneratorDrawForDraw) {
  // The first operand is drawn from the given seed, the second after reseeding from the clock.
  // With clock 9 and range 10 the seed becomes 9 * 134775813 + 1 = 1212982318, the draw is 2, and
  // that seed is also the one expected at the end.
  const struct {
    const char* name;
    TStart start;
    std::uint8_t division;
    std::uint16_t first, second;
    std::int32_t expected;
    std::uint32_t seedAfter;
  } cases[] = {
      {"first draw equals the settled operand, drawn again", {kMultiplySeed, 43200000, 10, 0, 0}, 0, 8, 1, 8,
       680319864},
      {"drawn twice more", {141, 9, 10, 0, 0}, 0, 1, 2, 2, 1212982318},
      {"multiplication found", {kMultiplySeed, 500, 100, 0, 0}, 0, 3, 19, 57, 816390358},
      {"rolling first operand kept", {99, 31, 100, 7, 3}, 0, 7, 2, 14, 123420308},
      {"division found", {kDivideSeed, 12345678, 100, 0, 0}, 1, 55, 5, 11, 458069813},
      {"division by 1", {3000000000u, 5, 100, 0, 0}, 1, 13, 1, 13, 608886745},
      {"prime first operand, divisor 1", {kDivideSeed, 0, 100, 97, 0}, 1, 97, 1, 97, 87174488},
      {"division in range 10", {kDivideSeed, 4242, 10, 6, 2}, 1, 6, 2, 3, 2084237896},
      {"multiplication search fails", {kMultiplySeed, 1000, 10000, 5000, 5000}, 0, 17, 88, 1496, 1123507924},
      {"multiplication search fails in 1000", {12345, 60000, 1000, 0, 0}, 0, 51, 17, 867, 2316914636u},
      {"division search fails", {kDivideSeed, 777, 1000, 0, 0}, 1, 418, 22, 19, 1392419237},
      {"division search fails in 10000", {2000000000, 86399999, 10000, 0, 0}, 1, 5712, 357, 16, 3667050939u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMathGal quiz;
    quiz.Asked = 4;
    Ask(quiz, c.start);
    EXPECT_EQ(quiz.Asked, 5);
    EXPECT_EQ(quiz.IsDivision, c.division);
    EXPECT_EQ(quiz.FirstOperand, c.first);
    EXPECT_EQ(quiz.SecondOperand, c.second);
    EXPECT_EQ(quiz.Expected, c.expected);
    EXPECT_EQ(quiz.OperatorText, c.division ? " \xF7 " : " x ");
    // Catches a draw too many or too few even when the question itself comes out the same.
    EXPECT_EQ(RandSeed(), c.seedAfter);
  }
}

TEST_F(QuestionTest, FallbackPairsAreTakenWholeWithTheirAnswers) {
  // Clocks that make the search fail and then draw pair index 0 to 5: division
  // with a first operand of 1 never finds a divisor; multiplication with the
  // range's largest first operand needs a second operand of 0 or 1.
  const std::uint32_t divisionClock[6] = {2, 0, 9, 3, 1, 10};
  const std::uint32_t multiplicationClock[4][6] = {{351066, 286979, 145594, 863220, 309127, 3803},
                                                   {44, 15, 55, 7, 20, 90},
                                                   {2, 15, 9, 3, 1, 10},
                                                   {2, 15, 9, 3, 1, 10}};
  struct TRow { std::uint16_t a, b; std::int32_t answer; };
  const struct { std::uint16_t range; TRow times[6], divided[6]; } table[] = {
      {10,
       {{2, 4, 8}, {3, 2, 6}, {4, 2, 8}, {2, 2, 4}, {2, 3, 6}, {3, 3, 9}},
       {{8, 2, 4}, {6, 2, 3}, {9, 3, 3}, {6, 3, 2}, {4, 2, 2}, {8, 4, 2}}},
      {100,
       {{14, 7, 98}, {3, 21, 63}, {45, 2, 90}, {2, 37, 74}, {19, 5, 95}, {8, 3, 24}},
       {{64, 16, 4}, {96, 12, 8}, {52, 13, 4}, {68, 17, 4}, {36, 3, 12}, {84, 7, 12}}},
      {1000,
       {{32, 8, 256}, {33, 21, 693}, {45, 12, 540}, {51, 17, 867}, {19, 17, 323}, {81, 7, 567}},
       {{480, 15, 32}, {418, 22, 19}, {169, 13, 13}, {289, 17, 17}, {512, 16, 32}, {630, 42, 15}}},
      {10000,
       {{43, 73, 3139}, {17, 88, 1496}, {621, 13, 8073}, {173, 37, 6401}, {315, 23, 7245}, {71, 91, 6461}},
       {{4815, 321, 15}, {7488, 24, 312}, {4872, 6, 812}, {8064, 126, 64}, {7701, 17, 453}, {5712, 357, 16}}},
  };
  for (int r = 0; r < 4; ++r) {
    const auto& row = table[r];
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE("range " + std::to_string(row.range) + " index " + std::to_string(i));
      TMathGal times;
      // Shown 0 differs from the first operand, so the search must use it: in range 10, 9 * 2 is
      // already too large. On failure the pair replaces both operands, here with 2 x 4 = 8. The
      // cast is needed because braces refuse to narrow an int.
      Ask(times, {kMultiplySeed, multiplicationClock[r][i], row.range, std::uint16_t(row.range - 1), 0});
      EXPECT_EQ(times.FirstOperand, row.times[i].a);
      EXPECT_EQ(times.SecondOperand, row.times[i].b);
      EXPECT_EQ(times.Expected, row.times[i].answer);

      TMathGal divided;
      Ask(divided, {kDivideSeed, divisionClock[i], row.range, 1, 0});
      EXPECT_EQ(divided.FirstOperand, row.divided[i].a);
      EXPECT_EQ(divided.SecondOperand, row.divided[i].b);
      EXPECT_EQ(divided.Expected, row.divided[i].answer);
    }
  }
}

TEST_F(QuestionTest, EveryAnswerIsWholeAndBelowItsRange) {
  std::uint32_t clock = 0;
  // Moves on at every reading, so successive questions are not reseeded with the same value.
  SetTimeOfDayClock([&] { return clock += 7919; });
  for (std::uint16_t range : {10, 100, 1000, 10000}) {
    TMathGal quiz;
    quiz.SetRange(range);
    SetRandSeed(range);
    for (int n = 1; n <= 3000; ++n) {
      const std::uint16_t before = quiz.FirstOperand;
      // Half of the questions are answered while the numbers still roll.
      quiz.ShownFirst = (n % 2 == 0) ? before : static_cast<std::uint16_t>(before + 1);
      quiz.NewQuestion();
      // ASSERT ends the test at the first bad question instead of reporting thousands alike.
      ASSERT_EQ(quiz.Asked, n);
      ASSERT_GE(quiz.Expected, 0);
      ASSERT_LT(quiz.Expected, range);
      if (quiz.IsDivision) {
        ASSERT_NE(quiz.SecondOperand, 0);
        ASSERT_NE(quiz.SecondOperand, quiz.FirstOperand);
        // Multiplying back proves there was no remainder, which comparing with an integer quotient
        // would hide.
        ASSERT_EQ(quiz.Expected * quiz.SecondOperand, quiz.FirstOperand);
      } else {
        ASSERT_EQ(quiz.Expected, quiz.FirstOperand * quiz.SecondOperand);
      }
    }
  }
}

// Practice mode's scheduler chooses the numbers where it covers the range;
// the generator is left freshly seeded from the clock, as by every question.
TEST_F(QuestionTest, PracticeModeAsksTheSchedulersFactOnlyInItsRange) {
  const TStart start{kDivideSeed, 4321, 100, 0, 0};
  TMathGal practising;
  practising.Practice = std::make_unique<TPracticeScheduler>(100);
  Ask(practising, start);
  EXPECT_EQ(practising.FirstOperand, 1);
  EXPECT_EQ(practising.SecondOperand, 1);
  // The seed alone would give a division, so this shows that the scheduler's fact decides the
  // operator too.
  EXPECT_EQ(practising.IsDivision, 0);
  EXPECT_EQ(practising.Expected, 1);
  EXPECT_EQ(practising.OperatorText, kMultiplyText);
  EXPECT_TRUE(practising.QuestionFromPractice);
  // Exactly the clock value: no number was drawn after reseeding.
  EXPECT_EQ(RandSeed(), 4321u);

  // A scheduler made for another range leaves the draw to the original.
  for (const std::uint16_t range : {10, 1000}) {
    SCOPED_TRACE(range);
    TMathGal drawn, withOtherScheduler;
    withOtherScheduler.Practice = std::make_unique<TPracticeScheduler>(100);
    const TStart other{kDivideSeed, 4321, range, 0, 0};
    Ask(drawn, other);
    // Ask sets seed and clock again, so both quizzes start from the same state and any difference
    // would come from the scheduler.
    Ask(withOtherScheduler, other);
    EXPECT_FALSE(withOtherScheduler.QuestionFromPractice);
    EXPECT_EQ(withOtherScheduler.FirstOperand, drawn.FirstOperand);
    EXPECT_EQ(withOtherScheduler.SecondOperand, drawn.SecondOperand);
    EXPECT_EQ(withOtherScheduler.IsDivision, drawn.IsDivision);
  }
}
