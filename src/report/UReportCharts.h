#pragma once
// The report's charts, as inline SVG: answers per day over the 30 days up to
// today. Readable in black and white: right answers solid, wrong ones light
// and outlined, the share right a line with dots.
#include <cstdint>
#include <map>
#include <string>

#include "UReportData.h"

inline constexpr std::int32_t kChartDays = 30;

// The child's page: answers per day (right below, wrong above) and the share
// right per day, over the 30 days up to today.
void AppendDailyChart(std::string& out, const std::map<std::int32_t, TDayTally>& days, std::int32_t today);
// The class page: a small bar per day of right answers; bars of every child
// drawn to the same scale (mostRight: the most right answers of any child on
// a day of the period).
void AppendRightSparkline(std::string& out, const std::map<std::int32_t, TDayTally>& days, std::int32_t today,
                          std::uint32_t mostRight);
// The most right answers of one child on one day of the 30 days up to today.
std::uint32_t MostRightPerDay(const std::map<std::int32_t, TDayTally>& days, std::int32_t today);
