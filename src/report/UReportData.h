#pragma once
// What the report shows, gathered from answer records: per child, the fact
// grids, the figures per range, the answers per day and the facts missed.
//
// A fact of the grids is a multiplication a x b with a and b from 1 to 10
// (cell: row a, column b), or a division whose divisor and quotient are from 1
// to 10 (cell: row divisor, column quotient), whatever the quiz's range. Its
// state comes from the last two times it was asked (by the time stamps):
//   not asked  never asked
//   learning   asked, but not right both of the last two times
//   known      right the last two times it was asked
//   fluent     known, and both of those answers within 3 seconds
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "UAnswerRecord.h"

inline constexpr std::uint32_t kFluentMilliseconds = 3000;
inline constexpr int kGridSize = 10;
inline constexpr std::array<std::int32_t, 4> kRanges = {10, 100, 1000, 10000};

enum class TFactState { NotAsked, Learning, Known, Fluent };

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
  void Add(const TFactAnswer& answer);
};

TFactState StateOf(const TFactTally& fact);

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
  std::string PracticeWork;         // the facts practice mode works on now (UReportPractice.h)
};

// Every child in the records, sorted by name. Lines whose time stamp does not
// read are left out (the reader skips them already).
std::vector<TChildReport> CollectChildren(const std::vector<TAnswerRecord>& records);
