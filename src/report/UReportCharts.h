#pragma once
// The report's charts, as inline SVG: answers per day over the 30 days up to
// the period's end, and facts known and fluent at the end of each week.
// Readable in black and white: right answers (fluent facts) solid, wrong ones
// (facts known) light and outlined, the share right a line with dots.
#include <cstdint>
#include <map>
#include <string>

#include "UReportData.h"
#include "UReportWeeks.h"

inline constexpr std::int32_t kChartDays = 30;

// The child's page: answers per day (right below, wrong above) and the share
// right per day, over the 30 days up to today.
void AppendDailyChart(std::string& out, const std::map<std::int32_t, TDayTally>& days, std::int32_t today);
// A day under a chart's axis: "16", or "16 Des" when the month differs from
// that of the day labelled before (INT32_MIN: none).
std::string AxisDayText(std::int32_t day, std::int32_t before);

// Facts known (light, outlined) and, within them, fluent (solid) at the end
// of each week; under each bar its Monday, the month named where it turns.
void AppendWeeklyChart(std::string& out, const std::vector<TWeekTally>& weeks);
