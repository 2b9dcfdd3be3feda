#pragma once
// What the report shows, gathered from answer records: per child, the fact
// grids, the figures per range, the answers per day and the facts missed.
//
// A fact of the grids is a multiplication a x b with a and b from 1 to 10
// (cell: row a, column b), or a division whose divisor and quotient are from 1
// to 10 (cell: row divisor, column quotient), whatever the quiz's range. Its
// state comes from the last two times it was asked (by the time stamps):
//   not asked       never asked
//   needs practice  the last answer was wrong
//   learning        the last answer was right, the one before it was not (or
//                   there was none)
//   known           right the last two times it was asked, not both quickly:
//                   worked out rather than remembered
//   fluent          right the last two times, both within 3 seconds
// An answer's time runs from the question standing complete on the screen to
// Enter; older lines timed it from the question's first frame, rolling numbers
// included, which can only make them slower: such a time within 3 seconds is
// quick all the same, a slower one counts as slow.
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "URecordSet.h"

inline constexpr std::uint32_t kFluentMilliseconds = 3000;
inline constexpr int kGridSize = 10;
inline constexpr std::array<std::int32_t, 4> kRanges = kRecordRanges;

enum class TFactState { NotAsked, NeedsPractice, Learning, Known, Fluent };
inline constexpr int kFactStates = 5;

struct TFactAnswer {
  std::int64_t Utc = 0;
  bool Right = false;
  std::uint32_t Milliseconds = 0;
};

struct TFactTally {
  std::uint32_t Asked = 0;
  std::uint32_t Right = 0;
  TFactAnswer Last;      // the latest answer
  TFactAnswer Previous;  // the one before it
  std::uint32_t MedianMilliseconds = 0;
  void Add(const TFactAnswer& answer);
};

TFactState StateOf(const TFactTally& fact);

// The median of the values (the mean of the middle two of an even count), 0
// for none; reorders them.
std::uint32_t MedianOf(std::vector<std::uint32_t>& values);

struct TDayTally {
  std::uint32_t Answers = 0;
  std::uint32_t Right = 0;
};

struct TRangeTally {
  std::uint32_t Answers = 0;
  std::uint32_t Right = 0;
  std::uint32_t MedianMilliseconds = 0;
};

// A question answered wrong at least once, and the wrong answers typed.
struct TMissedFact {
  bool IsDivision = false;
  std::int32_t First = 0;
  std::int32_t Second = 0;
  std::int32_t Expected = 0;
  std::uint32_t Wrong = 0;
  std::map<std::string, std::uint32_t> Typed;  // wrong answer -> how often
};

// The days whose answers a report counts, local dates as days since
// 1970-01-01, both ends included.
struct TPeriod {
  std::int32_t First = INT32_MIN;
  std::int32_t Last = INT32_MAX;
  bool Contains(std::int32_t day) const { return day >= First && day <= Last; }
};
// The period between two dates "YYYY-MM-DD"; one that is empty or does not
// read leaves that end open.
TPeriod PeriodBetween(const std::string& from, const std::string& to);

// One answer of a child as the medians and the weeks' figures need it, in 16
// bytes: a class's year holds a million of them.
struct TTimedAnswer {
  std::uint32_t Utc = 0;  // seconds since 1970-01-01T00:00:00Z (until 2106)
  std::int32_t LocalDay = 0;
  std::uint32_t Milliseconds = 0;
  std::int8_t Cell = -1;   // the grid's cell, -1 outside the grids
  std::int8_t Range = -1;  // the index of its range in kRanges
  bool IsDivision = false;
  bool Right = false;
};

struct TChildReport {
  std::string Key;   // the name with a-z upper-cased: how the game tells players apart
  std::string Name;  // as written in the child's latest line
  std::uint32_t Answers = 0;
  std::uint32_t Right = 0;
  std::uint32_t MedianMilliseconds = 0;
  std::int32_t LastDay = 0;                  // days since 1970-01-01, local date
  std::map<std::int32_t, TDayTally> Days;    // by local date
  std::array<TRangeTally, kRanges.size()> Ranges;
  // [0] multiplication, [1] division; cell (row - 1) * 10 + (column - 1).
  std::array<std::array<TFactTally, kGridSize * kGridSize>, 2> Grids;
  std::vector<TMissedFact> Missed;  // most often wrong first
  std::uint32_t FrameTimed = 0;     // answers timed from the question's first frame
  std::vector<TTimedAnswer> Timeline;  // every answer, by local date
};

// Every child in the records, sorted by name, from the answers of the period.
std::vector<TChildReport> CollectChildren(const TRecordSet& records, const TPeriod& period = {});
