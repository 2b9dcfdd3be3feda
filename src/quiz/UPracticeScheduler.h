#pragma once
// Practice mode's choice of questions: which fact of the times tables a child
// is asked next, from the child's answers so far. Pure: answers in, the next
// fact out; the only choice left to chance is made with the random function
// handed in (the game hands the shared generator, so a run replays).
//
// The method (docs/practice.md): a few facts the child does not know are
// worked on at a time, among facts the child knows. A fact missed comes back
// as the third question after it, a fact answered right but slowly as the
// fourth, one answered right within 3 seconds as the eighth; a fact is learnt
// once answered right within 3 seconds on two occasions at least eight
// questions apart, and from then on is reviewed at growing intervals (20, 60,
// 180, ... questions), going back to work when a review is missed or slow. A
// new fact joins the work only while the child's last ten answers here were
// right at least eight times in ten (or when there is nothing else to ask),
// so the child keeps succeeding. Facts come in families (7 x 8, 8 x 7,
// 56 : 7, 56 : 8), small tables first: once a fact of a family is asked or is
// in work, the family's facts not asked before follow it.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A fact of the report's grids: a multiplication A x B, or the division
// (A * B) : A = B (divisor A, quotient B), with A and B from 1 to 10.
struct TPracticeFact {
  bool IsDivision = false;
  std::uint8_t A = 0;
  std::uint8_t B = 0;

  std::uint16_t First() const { return static_cast<std::uint16_t>(IsDivision ? A * B : A); }
  std::uint16_t Second() const { return IsDivision ? A : B; }
  std::int32_t Expected() const { return IsDivision ? B : A * B; }
  // "7 x 8" or "56 : 8".
  std::string Text() const;
  bool operator==(const TPracticeFact&) const = default;
};

// The fact of a question, when it is one of the grids.
std::optional<TPracticeFact> FactOfQuestion(bool isDivision, std::int32_t first, std::int32_t second);

// One scored answer of the child, to any question.
struct TPracticeAnswer {
  bool IsDivision = false;
  std::int32_t First = 0;
  std::int32_t Second = 0;
  bool Right = false;
  std::uint32_t Milliseconds = 0;
  bool operator==(const TPracticeAnswer&) const = default;
};

// A random integer below n (0 when n is 0).
using TPracticeRandom = std::function<std::uint32_t(std::uint32_t)>;

class TPracticeScheduler {
 public:
  // The questions of a door's range: the facts whose answer and first number
  // are below it. Covers(range) must hold.
  explicit TPracticeScheduler(std::int32_t range);
  // Whether practice mode chooses the questions of a range: 10 and 100 (the
  // larger ranges' questions lie beyond the times tables).
  static bool Covers(std::int32_t range);
  std::int32_t Range() const { return FRange; }

  // The child's next answer, in the order given; answers to questions that are
  // no facts of this range count only as questions between.
  void Observe(const TPracticeAnswer& answer);
  // The fact to ask now. Never the fact of the last answer while another can
  // be asked.
  TPracticeFact Next(const TPracticeRandom& random) const;

  // The facts being worked on (missed or slow, not yet learnt), in the order
  // they joined the work.
  std::vector<TPracticeFact> FactsInWork() const;
  // The facts of the range, and how many of them are learnt.
  std::size_t FactCount() const { return Facts.size(); }
  std::size_t LearntCount() const;

  // The method's numbers.
  static constexpr int kMissedGap = 3;      // a missed fact is the third question after it
  static constexpr int kSlowGap = 4;        // right but slow: the fourth
  static constexpr int kOccasionGap = 8;    // fluent answers this far apart are separate occasions
  static constexpr int kLearntAfter = 2;    // fluent answers on separate occasions to learn a fact
  static constexpr int kFirstReview = 20;   // the first review of a learnt fact; each next one x3
  static constexpr int kWorkSize = 3;       // facts worked on at a time
  static constexpr int kRecentAnswers = 10; // the share right is taken over these
  static constexpr int kRecentRightNeeded = 8;
  static constexpr std::uint32_t kFluentMilliseconds = 3000;

 private:
  struct TFactState {
    TPracticeFact Fact;
    int Order = 0;         // place in the order new facts are taken in
    bool Seen = false;
    bool Working = false;
    bool Missed = false;   // the last answer was wrong
    int Streak = 0;        // fluent answers on separate occasions, in a row
    int LastCounted = 0;   // the question of the last one counted
    int Due = 0;           // the question it should come back at
    int LastAsked = -1;
    int JoinedWork = 0;    // when it last joined the work
    bool Learnt() const { return Streak >= kLearntAfter; }
  };

  // A fact's place in Slots: by operation, then A and B from 1 to 10.
  static std::size_t SlotOf(const TPracticeFact& fact);
  std::optional<std::size_t> IndexOf(const TPracticeFact& fact) const;
  std::optional<std::size_t> DueWork(int now) const;
  std::optional<std::size_t> DueReview(int now) const;
  std::optional<std::size_t> NewFact() const;
  std::optional<std::size_t> Filler(const TPracticeRandom& random) const;
  std::optional<std::size_t> FamilyFollowUp() const;
  bool RecentlyRightEnough() const;
  bool MayTakeNewFact() const;
  int WorkCount() const;
  bool IsLast(std::size_t index) const { return Last.has_value() && *Last == index; }

  std::int32_t FRange = 0;
  std::vector<TFactState> Facts;  // in the order new facts are taken in
  std::array<int, 200> Slots{};   // index in Facts by SlotOf, -1 for none
  int Now = 0;                    // answers observed
  std::optional<std::size_t> Last;
  std::vector<bool> Recent;       // right or wrong, the last kRecentAnswers on facts here
};
