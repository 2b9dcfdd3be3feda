#pragma once
// Progress over weeks: for each of the last weeks (Monday to Sunday, local
// dates), the answers given in it, the share right, the median time, and how
// many facts were known and fluent at its end, of one child or of a class.
#include <cstdint>
#include <vector>

#include "UReportData.h"

inline constexpr int kWeeksShown = 8;

struct TWeekTally {
  std::int32_t FirstDay = 0;  // its Monday
  std::int32_t LastDay = 0;   // its Sunday, or the period's last day in the last week
  std::uint32_t Answers = 0;
  std::uint32_t Right = 0;
  std::uint32_t MedianMilliseconds = 0;
  // Facts at the week's end (of every child, for a class): known or fluent,
  // fluent, and fluent then but not at the end of the week before.
  std::uint32_t Known = 0;
  std::uint32_t Fluent = 0;
  std::uint32_t NewFluent = 0;
};

// The Monday of the week of a day (days since 1970-01-01).
std::int32_t WeekStart(std::int32_t day);

// The weeks up to the one holding lastDay, at most kWeeksShown, none that
// ends before firstDay; from the timelines (each one child's, in local date
// order, as CollectChildren makes them).
std::vector<TWeekTally> WeeklyProgress(const std::vector<const std::vector<TTimedAnswer>*>& timelines,
                                       std::int32_t firstDay, std::int32_t lastDay);
