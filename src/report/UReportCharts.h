#pragma once
// The report's charts, as inline SVG: answers per day over the 30 days up to
// today. Readable in black and white: right answers solid, wrong ones light
// and outlined, the share right a line with dots.
#include <cstdint>
#include <map>
#include <string>

#include "UReportData.h"
#include "UReportWeeks.h"

inline constexpr std::int32_t kChartDays = 30;

// The child's page: answers per day (right below, wrong above) and the share
// right per day, over the 30 days up to today.
void AppendDailyChart(std::string& out, const std::map<std::int32_t, TDayTally>& days, std::int32_t today);
// The class page: a small bar per day of right answers; bars of every child
// drawn to the same scale (mostRight: the most right answers of any child on
// a day of the period).
void AppendRightSparkline(std::string& out, const std::map<std::int32_t, TDayTally>& days, std::int32_t today,
                          std::uint32_t mostRight);
// A day under a chart's axis: "16", or "16 Des" when the month differs from
// that of the day labelled before (INT32_MIN: none).
std::string AxisDayText(std::int32_t day, std::int32_t before);
// The most right answers of one child on one day of the 30 days up to today.
std::uint32_t MostRightPerDay(const std::map<std::int32_t, TDayTally>& days, std::int32_t today);

// Facts known (light, outlined) and, within them, fluent (solid) at the end
// of each week; under each bar its Monday, the month named where it turns.
void AppendWeeklyChart(std::string& out, const std::vector<TWeekTally>& weeks);
