/*
 * Works out from the children's tallies who needs help and in what order the class is listed.
 * ClassNorms measures the whole class first; RangesBehind and AttentionReasons hold one child
 * against those norms, and ClassOrder sorts the children by the outcome. CountStates supplies the
 * practice count to the norms, the reasons and the sort alike, so the three agree. ClassFacts
 * stands apart and counts children per fact.
 */
#include "UReportNeeds.h"

#include <algorithm>


TStateCounts CountStates(const TChildReport& child) {
  TStateCounts counts{};
  for (const auto& grid : child.Grids)
    for (const TFactTally& fact : grid) ++counts[static_cast<std::size_t>(StateOf(fact))];
  return counts;
}

std::string RangeName(std::int32_t range) { return "di bawah " + std::to_string(range); }

// Shares are pooled: right answers of all children over all their answers, so a child who answered
// more weighs more than in a mean of the children's shares.
TClassNorms ClassNorms(const std::vector<TChildReport>& children) {
  TClassNorms norms;
  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    std::uint64_t answers = 0, right = 0;
    for (const TChildReport& child : children) {
      answers += child.Ranges[i].Answers;
      right += child.Ranges[i].Right;
    }
    // Rounds down: 90 right of 110 gives 818. The sums are 64 bits wide, so the factor 1000 does
    // not overflow, and -1 keeps a range without answers apart from one with none right.
    norms.SharePerMille[i] = answers == 0 ? -1 : static_cast<std::int32_t>(right * 1000 / answers);
  }
  std::vector<std::uint32_t> practice;
  for (const TChildReport& child : children)
    practice.push_back(CountStates(child)[static_cast<std::size_t>(TFactState::NeedsPractice)]);
  norms.MedianPractice = MedianOf(practice);
  return norms;
}

std::vector<std::size_t> RangesBehind(const TChildReport& child, const TClassNorms& norms) {
  std::vector<std::size_t> behind;
  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    const TRangeTally& range = child.Ranges[i];
    // Too few answers prove little; this also keeps a zero out of the division below.
    if (range.Answers < kAttentionAnswers) continue;
    const std::uint64_t perMille = static_cast<std::uint64_t>(range.Right) * 1000 / range.Answers;
    const bool low = perMille < kAttentionShare * 10;
    // With the limits 70 and 10, a child at 650 is behind when the class has 750 or more, not at
    // 749. A norm of -1 can't be reached, as the left side is at least 100.
    const bool belowClass = static_cast<std::int64_t>(perMille) + kAttentionGap * 10 <= norms.SharePerMille[i];
    if (low && belowClass) behind.push_back(i);
  }
  return behind;
}

std::vector<std::string> AttentionReasons(const TChildReport& child, const TClassNorms& norms) {
  std::vector<std::string> reasons;
  const std::vector<std::size_t> behind = RangesBehind(child, norms);
  if (!behind.empty()) {
    std::string ranges;
    for (const std::size_t i : behind) ranges += (ranges.empty() ? "" : ", ") + std::to_string(kRanges[i]);
    reasons.push_back("benar jauh di bawah kelas: angka di bawah " + ranges);
  }
  const std::uint32_t practice = CountStates(child)[static_cast<std::size_t>(TFactState::NeedsPractice)];
  // Whole numbers stand in for the factor 1.5: against a median of 10, 15 facts pass (30 >= 30)
  // and 14 do not. With a low median the minimum kAttentionFacts decides.
  if (practice >= kAttentionFacts && practice * 2 >= norms.MedianPractice * 3)
    reasons.push_back(std::to_string(practice) + " fakta perlu latihan");
  return reasons;
}

std::vector<std::size_t> ClassOrder(const std::vector<TChildReport>& children) {
  struct TKey {
    bool Marked;
    std::uint32_t Practice;
  };
  const TClassNorms norms = ClassNorms(children);
  // Computed once per child, as each key walks both grids. Keys stay in the order of children
  // while the sort moves the indices alone.
  std::vector<TKey> keys;
  keys.reserve(children.size());
  for (const TChildReport& child : children)
    keys.push_back({!AttentionReasons(child, norms).empty(),
                    CountStates(child)[static_cast<std::size_t>(TFactState::NeedsPractice)]});
  std::vector<std::size_t> order(children.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The children come sorted by name: a stable sort keeps that within ties.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (keys[a].Marked != keys[b].Marked) return keys[a].Marked;
    return keys[a].Practice > keys[b].Practice;
  });
  return order;
}

TClassFacts ClassFacts(const std::vector<TChildReport>& children) {
  TClassFacts facts;
  for (const TChildReport& child : children)
    for (std::size_t grid = 0; grid < 2; ++grid)
      for (std::size_t cell = 0; cell < child.Grids[grid].size(); ++cell) {
        const TFactState state = StateOf(child.Grids[grid][cell]);
        // The comparison adds 0 or 1; a fact in another state than these two counts in neither
        // table.
        facts.NeedPractice[grid][cell] += state == TFactState::NeedsPractice;
        facts.Fluent[grid][cell] += state == TFactState::Fluent;
      }
  return facts;
}
