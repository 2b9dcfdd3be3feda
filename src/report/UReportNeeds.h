#pragma once
// Who needs help: the facts of each state a child has, the reasons a child is
// marked for the teacher's attention, the class's order with those children
// first, and how many children need practice on each fact.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "UReportData.h"

// A child is marked beside the class: when in a range answered at least
// kAttentionAnswers times the share right is below kAttentionShare and
// kAttentionGap points or more below the class's share in that range; or
// when at least kAttentionFacts facts need practice, half as many again as
// the class's median child or more.
inline constexpr std::uint32_t kAttentionShare = 70;  // percent
inline constexpr std::uint32_t kAttentionGap = 10;    // percentage points
inline constexpr std::uint32_t kAttentionAnswers = 10;
inline constexpr std::uint32_t kAttentionFacts = 10;

// How many facts of both grids are in each state, by TFactState.
using TStateCounts = std::array<std::uint32_t, kFactStates>;
TStateCounts CountStates(const TChildReport& child);

// What a child is measured against: the whole class's share right in each
// range (per mille, -1 without answers), and the median child's number of
// facts that need practice.
struct TClassNorms {
  std::array<std::int32_t, kRanges.size()> SharePerMille{};
  std::uint32_t MedianPractice = 0;
};
TClassNorms ClassNorms(const std::vector<TChildReport>& children);

// The ranges (indices of kRanges) where the child is behind, by the rule above.
std::vector<std::size_t> RangesBehind(const TChildReport& child, const TClassNorms& norms);
// Why the child is marked (Indonesian, plain text), none when not.
std::vector<std::string> AttentionReasons(const TChildReport& child, const TClassNorms& norms);

// The indices of the children in the class page's order: the marked children
// first, and within each part the most facts needing practice first, then by
// name.
std::vector<std::size_t> ClassOrder(const std::vector<TChildReport>& children);

// For each fact ([0] multiplication, [1] division, cells as the grids') how
// many children need practice on it, and how many are fluent.
struct TClassFacts {
  std::array<std::array<std::uint32_t, kGridSize * kGridSize>, 2> NeedPractice{};
  std::array<std::array<std::uint32_t, kGridSize * kGridSize>, 2> Fluent{};
};
TClassFacts ClassFacts(const std::vector<TChildReport>& children);

// "di bawah 100": a range as the doors name it.
std::string RangeName(std::int32_t range);
