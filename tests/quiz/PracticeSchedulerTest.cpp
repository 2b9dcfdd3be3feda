// Practice mode's scheduler, fed small records of answers: what it asks next.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UPracticeScheduler.h"

namespace {

// Answer times on either side of what the scheduler takes as fluent: a right answer after kFluent
// counts towards learning the fact, one after kSlow leaves it in work.
constexpr std::uint32_t kFluent = 1800;
constexpr std::uint32_t kSlow = 6500;

// The casts are needed because a braced list does not accept an int where a narrower type is
// wanted.
TPracticeFact Times(int a, int b) { return {false, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)}; }
// (a * b) : a = b
TPracticeFact Divide(int a, int b) { return {true, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)}; }

// Passes the numbers as the child sees them, not the fact itself: Divide(8, 7) becomes 56 and 8,
// and the scheduler has to find the fact again from these.
TPracticeAnswer AnswerTo(const TPracticeFact& fact, bool right, std::uint32_t ms) {
  return {fact.IsDivision, fact.First(), fact.Second(), right, ms};
}

// Stands in for the random draw. 0 is valid for any number of choices, so what comes next depends
// on the answers alone.
std::uint32_t FirstChoice(std::uint32_t) { return 0; }

// A child who knows these facts: each answered fluently twice, far apart,
// with other questions (beyond the tables) between.
void Knows(TPracticeScheduler& scheduler, const std::vector<TPracticeFact>& facts) {
  for (int round = 0; round < 2; ++round) {
    for (const TPracticeFact& fact : facts) scheduler.Observe(AnswerTo(fact, true, kFluent));
    // 37 x 2 is no fact of the grids, so it only moves the count of questions on. Without this gap
    // the second round could fall into the same occasion as the first and the facts would not
    // count as learnt.
    for (int i = 0; i < TPracticeScheduler::kOccasionGap; ++i) scheduler.Observe({false, 37, 2, true, kFluent});
  }
}

// Twenty multiplications and no division. 2 x 5 and 5 x 2 are both here, as they are separate
// facts.
std::vector<TPracticeFact> TwoTables() {
  std::vector<TPracticeFact> facts;
  for (int b = 1; b <= 10; ++b) {
    facts.push_back(Times(2, b));
    facts.push_back(Times(5, b));
  }
  return facts;
}

// Asks count questions, each answered as answer(fact) says; the facts asked.
template <typename Answer>
std::vector<TPracticeFact> Play(TPracticeScheduler& scheduler, int count, Answer answer) {
  std::vector<TPracticeFact> asked;
  for (int i = 0; i < count; ++i) {
    // Each choice is answered before the next is made, as in play, so the scheduler always knows
    // how the last question went.
    const TPracticeFact fact = scheduler.Next(FirstChoice);
    asked.push_back(fact);
    scheduler.Observe(answer(fact, i));
  }
  return asked;
}

TEST(PracticeScheduler, QuestionsOfTheGridsAreTheirFactsAndOthersAreNone) {
  // A division is known by its divisor: 56 : 8 has A = 8 and B = 7. The refused ones have an
  // answer above 10 (97 : 1 and 36 : 3) or leave a remainder (55 : 6).
  const struct {
    bool division;
    std::int32_t first, second;
    std::optional<TPracticeFact> fact;
  } cases[] = {
      {false, 7, 8, Times(7, 8)},   {true, 56, 8, Divide(8, 7)},  {true, 56, 7, Divide(7, 8)},
      {false, 10, 10, Times(10, 10)}, {false, 0, 5, std::nullopt}, {false, 11, 2, std::nullopt},
      {true, 97, 1, std::nullopt},  {true, 36, 3, std::nullopt},  {true, 55, 6, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + (c.division ? " : " : " x ") + std::to_string(c.second));
    EXPECT_EQ(FactOfQuestion(c.division, c.first, c.second), c.fact);
  }
  EXPECT_EQ(Divide(8, 7).Text(), "56 : 8");
  EXPECT_EQ(Times(7, 8).Text(), "7 x 8");
}

TEST(PracticeScheduler, TheDoorsFactsAreTheGridsFactsBelowItsRange) {
  EXPECT_TRUE(TPracticeScheduler::Covers(10));
  EXPECT_TRUE(TPracticeScheduler::Covers(100));
  EXPECT_FALSE(TPracticeScheduler::Covers(1000));
  EXPECT_FALSE(TPracticeScheduler::Covers(10000));
  // A first factor of 1 gives 9 products, 2 gives 4, 3 gives 3, 4 gives 2 and each of 5 to 9 gives
  // one: 23 together, doubled by the divisions to 46.
  EXPECT_EQ(TPracticeScheduler(10).FactCount(), 46u);    // 23 products below 10, and their divisions
  EXPECT_EQ(TPracticeScheduler(100).FactCount(), 198u);  // all but 10 x 10 and 100 : 10
}

TEST(PracticeScheduler, AMissedFactComesBackWithinFourQuestions) {
  const struct {
    const char* name;
    std::int32_t range;
    std::vector<TPracticeFact> known;
    std::vector<TPracticeFact> missedBefore;  // missed just before, also due soon
    TPracticeFact missed;
  } cases[] = {
      {"a new child", 100, {}, {}, Times(7, 8)},
      {"among known facts", 100, TwoTables(), {}, Times(7, 8)},
      {"after two other misses", 100, TwoTables(), {Times(6, 9), Divide(9, 6)}, Divide(8, 7)},
      {"a known fact missed", 100, TwoTables(), {}, Times(5, 7)},
      {"the small door", 10, {Times(2, 3), Times(3, 2), Times(2, 2)}, {Times(1, 4)}, Divide(3, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPracticeScheduler scheduler(c.range);
    Knows(scheduler, c.known);
    // These misses come first, so that they are waiting to return at the same time and compete
    // with the fact under test.
    for (const TPracticeFact& fact : c.missedBefore) scheduler.Observe(AnswerTo(fact, false, kSlow));
    scheduler.Observe(AnswerTo(c.missed, false, kSlow));
    // Every other question answered right and quickly; the missed fact again
    // right but slowly, and then it must come back again within four.
    int seen = 0;
    int since = 0;
    // Two returns within four questions each take at most 8, so 12 is enough. The limit also ends
    // the loop when the fact never comes back, which the count after it then reports.
    for (int i = 0; i < 12 && seen < 2; ++i) {
      const TPracticeFact fact = scheduler.Next(FirstChoice);
      // Counted before the comparison: a value of 4 means three other questions came between.
      ++since;
      if (fact == c.missed) {
        EXPECT_LE(since, 4) << "asked again as question " << since << " after";
        ++seen;
        since = 0;
        scheduler.Observe(AnswerTo(fact, true, kSlow));
      } else {
        scheduler.Observe(AnswerTo(fact, true, kFluent));
      }
    }
    EXPECT_EQ(seen, 2);
  }
}

TEST(PracticeScheduler, NoFactIsAskedTwiceInARow) {
  const struct {
    const char* name;
    std::int32_t range;
    int wrongEvery;  // every so many answers wrong (0: none)
  } cases[] = {{"all right", 100, 0}, {"every third wrong", 100, 3}, {"all wrong", 100, 1}, {"small door", 10, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPracticeScheduler scheduler(c.range);
    // The small door gets a fact of its own, since many of the two tables' products, such as 5 x
    // 10, lie beyond its range.
    Knows(scheduler, c.range == 100 ? TwoTables() : std::vector<TPracticeFact>{Times(2, 2)});
    const std::vector<TPracticeFact> asked = Play(scheduler, 400, [&](const TPracticeFact& fact, int i) {
      // The test for 0 comes first to avoid a division by zero. With 3, questions 0, 3, 6 and so
      // on are wrong; with 1, every one is.
      const bool right = c.wrongEvery == 0 || i % c.wrongEvery != 0;
      return AnswerTo(fact, right, kFluent);
    });
    for (std::size_t i = 1; i < asked.size(); ++i) ASSERT_FALSE(asked[i] == asked[i - 1]) << asked[i].Text() << " at " << i;
  }
}

TEST(PracticeScheduler, ANewChildMeetsEveryFactFamilyByFamilyDivisionsBesideTheirMultiplication) {
  for (const std::int32_t range : {10, 100}) {
    SCOPED_TRACE(range);
    TPracticeScheduler scheduler(range);
    EXPECT_EQ(scheduler.Next(FirstChoice), Times(1, 1));
    // The larger door has 198 facts against 46, so it gets more questions. There must be room to
    // come back to facts, as all have to be learnt by the end and not merely met.
    const std::vector<TPracticeFact> asked =
        Play(scheduler, range == 10 ? 200 : 1200, [](const TPracticeFact& fact, int) { return AnswerTo(fact, true, kFluent); });
    std::set<std::string> met;
    for (std::size_t i = 0; i < asked.size(); ++i) {
      const TPracticeFact& fact = asked[i];
      EXPECT_GE(fact.A, 1);
      EXPECT_LE(fact.A, 10);
      EXPECT_GE(fact.B, 1);
      EXPECT_LE(fact.B, 10);
      // The larger number of the question is what the range limits: the dividend of a division,
      // the product of a multiplication.
      EXPECT_LT(fact.IsDivision ? fact.First() : fact.Expected(), range);
      // A division is first met right after the multiplications of its family.
      if (fact.IsDivision && met.insert(fact.Text()).second) {
        ASSERT_GE(i, 1u);
        const TPracticeFact& before = asked[i - 1];
        // A family is the facts with one product, so 24 : 6 may follow 6 x 4 or another division
        // of 24.
        EXPECT_EQ(before.A * before.B, fact.A * fact.B) << fact.Text() << " after " << before.Text();
      }
      met.insert(fact.Text());
    }
    EXPECT_EQ(met.size(), scheduler.FactCount());
    EXPECT_EQ(scheduler.LearntCount(), scheduler.FactCount());
    EXPECT_TRUE(scheduler.FactsInWork().empty());
  }
}

TEST(PracticeScheduler, MissedAndSlowFactsAreInWorkUntilFluentOnTwoOccasions) {
  TPracticeScheduler scheduler(100);
  Knows(scheduler, TwoTables());
  scheduler.Observe(AnswerTo(Times(7, 8), false, kSlow));
  scheduler.Observe(AnswerTo(Times(6, 9), true, kSlow));
  scheduler.Observe(AnswerTo(Times(2, 4), true, kFluent));
  // The comparison includes the order. 2 x 4 is missing because it was known before and has just
  // been answered fluently again.
  EXPECT_EQ(scheduler.FactsInWork(), (std::vector<TPracticeFact>{Times(7, 8), Times(6, 9)}));
  // Fluent twice in a row is one occasion; again eight questions on, learnt.
  scheduler.Observe(AnswerTo(Times(7, 8), true, kFluent));
  scheduler.Observe(AnswerTo(Times(7, 8), true, kFluent));
  EXPECT_EQ(scheduler.FactsInWork().size(), 2u);
  // The filler is a fact already known and answered fluently, so it lets questions pass without
  // adding to the facts in work.
  for (int i = 0; i < TPracticeScheduler::kOccasionGap; ++i) scheduler.Observe(AnswerTo(Times(2, 5), true, kFluent));
  scheduler.Observe(AnswerTo(Times(7, 8), true, kFluent));
  EXPECT_EQ(scheduler.FactsInWork(), (std::vector<TPracticeFact>{Times(6, 9)}));
}

TEST(PracticeScheduler, TheChoiceIsReplayedFromTheAnswersAndTheRandomDraws) {
  // Scheduler and seed are made inside, so the two runs share nothing and equal lists can only
  // come from equal answers and draws.
  const auto run = [] {
    TPracticeScheduler scheduler(100);
    Knows(scheduler, TwoTables());
    std::uint32_t seed = 12345;
    std::vector<TPracticeFact> asked;
    for (int i = 0; i < 300; ++i) {
      const TPracticeFact fact = scheduler.Next([&seed](std::uint32_t n) {
        seed = seed * 134775813u + 1u;
        // Takes the high half of a 64-bit product, which gives 0 to n - 1. Multiplied in 32 bits,
        // that half would be lost.
        return static_cast<std::uint32_t>((std::uint64_t{seed} * n) >> 32);
      });
      asked.push_back(fact);
      // Mixes all kinds of answer: question 5 is wrong but quick, 7 right but slow, 0 both wrong
      // and slow.
      scheduler.Observe(AnswerTo(fact, i % 5 != 0, i % 7 == 0 ? kSlow : kFluent));
    }
    return asked;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
