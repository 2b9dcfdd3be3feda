/*
 * Picks the next times-table question from a state kept for each fact. The constructor lays the
 * facts out in teaching order and indexes them through Slots; Observe moves a fact's streak, due
 * question and place in the work, and Next only reads that state, trying its sources in a fixed
 * order. Time is counted in answers, not seconds: Now numbers the question being answered, and
 * Due, LastAsked and JoinedWork share that scale. An answer must reach Observe before Next is
 * called again, or the choice rests on the old state.
 */
#include "UPracticeScheduler.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr int kGridSize = 10;
// Review-ahead picks among so many known facts, the longest unasked first.
constexpr std::size_t kFillerChoices = 4;
// Review intervals stop growing after so many threefold steps.
constexpr int kMaxReviewSteps = 8;

// The family of a fact: the two numbers of its multiplication, the smaller first.
int FamilyOf(const TPracticeFact& fact) { return std::min(fact.A, fact.B) * 16 + std::max(fact.A, fact.B); }

int ReviewInterval(int streak) {
  int interval = TPracticeScheduler::kFirstReview;
  // Streaks 2, 3 and 4 give 20, 60 and 180. The cap stops at six steps, 14580 questions, so an
  // ever-growing streak cannot overflow the int.
  for (int step = TPracticeScheduler::kLearntAfter; step < streak && step < kMaxReviewSteps; ++step) interval *= 3;
  return interval;
}

}  // namespace

std::string TPracticeFact::Text() const {
  return IsDivision ? std::to_string(First()) + " : " + std::to_string(Second())
                    : std::to_string(A) + " x " + std::to_string(B);
}

std::optional<TPracticeFact> FactOfQuestion(bool isDivision, std::int32_t first, std::int32_t second) {
  const auto inGrid = [](std::int32_t n) { return n >= 1 && n <= kGridSize; };
  if (!isDivision) {
    if (!inGrid(first) || !inGrid(second)) return std::nullopt;
    return TPracticeFact{false, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
  }
  // The divisor is checked first, which keeps zero away from the remainder. 56 : 8 becomes A = 8,
  // B = 7; 57 : 8 leaves a remainder and is no fact.
  if (!inGrid(second) || first % second != 0 || !inGrid(first / second)) return std::nullopt;
  return TPracticeFact{true, static_cast<std::uint8_t>(second), static_cast<std::uint8_t>(first / second)};
}

bool TPracticeScheduler::Covers(std::int32_t range) { return range == 10 || range == 100; }

TPracticeScheduler::TPracticeScheduler(std::int32_t range) : FRange(range) {
  // 0 is a valid index, so facts outside the range need -1 to be told apart from the first fact.
  Slots.fill(-1);
  // Families {a, b}, a <= b, by their larger number, then the smaller: the
  // small tables first. Each family: a x b, b x a, ab : a, ab : b.
  for (int b = 1; b <= kGridSize; ++b) {
    for (int a = 1; a <= b; ++a) {
      // Range 10 keeps 3 x 3 but drops 2 x 5, leaving 46 facts; range 100 drops only 10 x 10,
      // leaving 198.
      if (a * b >= range) continue;
      const auto ua = static_cast<std::uint8_t>(a), ub = static_cast<std::uint8_t>(b);
      std::vector<TPracticeFact> family = {{false, ua, ub}, {false, ub, ua}, {true, ua, ub}, {true, ub, ua}};
      // A square has two distinct facts. Entered twice, the first copy would lose its slot, never
      // become Seen and be offered as new again and again.
      if (a == b) family = {{false, ua, ua}, {true, ua, ua}};
      for (const TPracticeFact& fact : family) {
        Slots[SlotOf(fact)] = static_cast<int>(Facts.size());
        TFactState state;
        state.Fact = fact;
        state.Order = static_cast<int>(Facts.size());
        Facts.push_back(state);
      }
    }
  }
}

std::size_t TPracticeScheduler::SlotOf(const TPracticeFact& fact) {
  // 7 x 8 lands in slot 67 and 56 : 7 in slot 167. A and B must be 1 to 10, which keeps the result
  // within 0 to 199.
  return (static_cast<std::size_t>(fact.IsDivision) * kGridSize + fact.A - 1) * kGridSize + fact.B - 1;
}

std::optional<std::size_t> TPracticeScheduler::IndexOf(const TPracticeFact& fact) const {
  const int index = Slots[SlotOf(fact)];
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

void TPracticeScheduler::Observe(const TPracticeAnswer& answer) {
  const std::optional<TPracticeFact> fact = FactOfQuestion(answer.IsDivision, answer.First, answer.Second);
  const std::optional<std::size_t> index = fact ? IndexOf(*fact) : std::nullopt;
  // A question outside the range clears Last, so the fact asked before it is no longer held back.
  Last = index;
  if (!index) {
    ++Now;
    return;
  }
  TFactState& s = Facts[*index];
  s.Seen = true;
  s.LastAsked = Now;
  Recent.push_back(answer.Right);
  if (Recent.size() > static_cast<std::size_t>(kRecentAnswers)) Recent.erase(Recent.begin());
  // A fact already in work keeps its JoinedWork, so a further miss does not cost it its place in
  // the order.
  const auto joinWork = [&] {
    if (!s.Working) s.JoinedWork = Now;
    s.Working = true;
  };
  s.Missed = !answer.Right;
  if (!answer.Right || answer.Milliseconds > kFluentMilliseconds) {
    s.Streak = 0;
    joinWork();
    // Missed as question 12, a fact is due at 15, the third question after it.
    s.Due = Now + (answer.Right ? kSlowGap : kMissedGap);
  } else {
    // The gap runs from the last counted answer, not the last one given: fluent answers at 20, 25
    // and 28 count at 20 and 28, which makes the fact learnt.
    if (s.Streak == 0 || Now - s.LastCounted >= kOccasionGap) {
      ++s.Streak;
      s.LastCounted = Now;
    }
    if (s.Learnt()) {
      s.Working = false;
      s.Due = Now + ReviewInterval(s.Streak);
    } else {
      // Working on, or a first answer that was fluent at once: back once it
      // can count as another occasion.
      s.Due = Now + kOccasionGap;
    }
  }
  ++Now;
}

int TPracticeScheduler::WorkCount() const {
  return static_cast<int>(std::count_if(Facts.begin(), Facts.end(), [](const TFactState& s) { return s.Working; }));
}

bool TPracticeScheduler::RecentlyRightEnough() const {
  // Counting the wrong answers, at most two, lets an empty or short history pass, so a new child
  // can be given new facts at once.
  return std::count(Recent.begin(), Recent.end(), false) <= kRecentAnswers - kRecentRightNeeded;
}

bool TPracticeScheduler::MayTakeNewFact() const { return WorkCount() < kWorkSize && RecentlyRightEnough(); }

// Only the share of right answers is checked here, not kWorkSize, so a family can be completed
// while the work is full.
std::optional<std::size_t> TPracticeScheduler::FamilyFollowUp() const {
  if (!RecentlyRightEnough()) return std::nullopt;
  const auto unseenOf = [this](int family) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < Facts.size(); ++i)
      if (!Facts[i].Seen && FamilyOf(Facts[i].Fact) == family) return i;
    return std::nullopt;
  };
  // The last question's family first, then the families of the facts in work.
  if (Last)
    if (const auto next = unseenOf(FamilyOf(Facts[*Last].Fact))) return next;
  for (const TPracticeFact& fact : FactsInWork())
    if (const auto next = unseenOf(FamilyOf(fact))) return next;
  return std::nullopt;
}

std::optional<std::size_t> TPracticeScheduler::DueWork(int now) const {
  // The earliest due first; then a missed one; then one of the last question's
  // family; then the one longest in the work.
  const int lastFamily = Last ? FamilyOf(Facts[*Last].Fact) : -1;
  std::optional<std::size_t> best;
  // The smaller tuple wins and false sorts before true, hence the negated flags. Order comes last
  // and is unique, so no two facts tie.
  auto key = [&](const TFactState& s) {
    return std::make_tuple(s.Due, !s.Missed, FamilyOf(s.Fact) != lastFamily, s.JoinedWork, s.Order);
  };
  for (std::size_t i = 0; i < Facts.size(); ++i) {
    const TFactState& s = Facts[i];
    if (!s.Working || s.Due > now || IsLast(i)) continue;
    if (!best || key(s) < key(Facts[*best])) best = i;
  }
  return best;
}

// Besides learnt facts this brings back those answered fluently once at first sight, which never
// joined the work.
std::optional<std::size_t> TPracticeScheduler::DueReview(int now) const {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < Facts.size(); ++i) {
    const TFactState& s = Facts[i];
    if (!s.Seen || s.Working || s.Due > now || IsLast(i)) continue;
    if (!best || std::make_pair(s.Due, s.Order) < std::make_pair(Facts[*best].Due, Facts[*best].Order)) best = i;
  }
  return best;
}

std::optional<std::size_t> TPracticeScheduler::NewFact() const {
  for (std::size_t i = 0; i < Facts.size(); ++i)
    if (!Facts[i].Seen) return i;
  return std::nullopt;
}

std::optional<std::size_t> TPracticeScheduler::Filler(const TPracticeRandom& random) const {
  // Known facts, the longest unasked first: one of the first few, at random.
  std::vector<std::size_t> known;
  for (std::size_t i = 0; i < Facts.size(); ++i)
    if (Facts[i].Seen && !Facts[i].Working && !IsLast(i)) known.push_back(i);
  if (!known.empty()) {
    const std::size_t choices = std::min(known.size(), kFillerChoices);
    std::partial_sort(known.begin(), known.begin() + static_cast<std::ptrdiff_t>(choices), known.end(),
                      [&](std::size_t x, std::size_t y) {
                        return std::make_pair(Facts[x].LastAsked, Facts[x].Order) <
                               std::make_pair(Facts[y].LastAsked, Facts[y].Order);
                      });
    // choices is at least 1 here, and the remainder keeps the index in bounds whatever random
    // returns. No other path draws a random number.
    return known[random(static_cast<std::uint32_t>(choices)) % choices];
  }
  // Nothing known yet: the work again, the soonest due first.
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < Facts.size(); ++i)
    if (Facts[i].Working && !IsLast(i) && (!best || Facts[i].Due < Facts[*best].Due)) best = i;
  return best;
}

TPracticeFact TPracticeScheduler::Next(const TPracticeRandom& random) const {
  std::optional<std::size_t> chosen = DueWork(Now);
  if (!chosen) chosen = FamilyFollowUp();
  if (!chosen) chosen = DueReview(Now);
  if (!chosen && MayTakeNewFact()) chosen = NewFact();
  if (!chosen) chosen = Filler(random);
  // Reached when no fact but the last one has been asked; the limits on new facts give way rather
  // than repeat it.
  if (!chosen) chosen = NewFact();
  if (!chosen) chosen = Last;  // a range of one fact
  return Facts[chosen.value_or(0)].Fact;
}

std::vector<TPracticeFact> TPracticeScheduler::FactsInWork() const {
  std::vector<const TFactState*> work;
  for (const TFactState& s : Facts)
    if (s.Working) work.push_back(&s);
  std::stable_sort(work.begin(), work.end(),
                   [](const TFactState* x, const TFactState* y) { return x->JoinedWork < y->JoinedWork; });
  std::vector<TPracticeFact> facts;
  for (const TFactState* s : work) facts.push_back(s->Fact);
  return facts;
}

// The count can fall: a missed or slow answer sets the streak back to 0.
std::size_t TPracticeScheduler::LearntCount() const {
  return static_cast<std::size_t>(
      std::count_if(Facts.begin(), Facts.end(), [](const TFactState& s) { return s.Learnt(); }));
}
