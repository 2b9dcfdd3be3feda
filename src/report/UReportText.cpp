/*
 * Formats shares, times and dates for the report, rounding in whole numbers. Dates arrive as day
 * numbers and go through CivilFromDays; the span functions drop whatever part both ends share.
 */
#include "UReportText.h"

#include "UTimeStamp.h"

std::string SharePercent(std::uint32_t part, std::uint32_t whole) {
  if (whole == 0) return "–";
  // Adding half the divisor rounds to the nearest percent: 2 of 3 gives 403 / 6 = 67. A near miss
  // can therefore read "100%", as 199 of 200 does.
  const std::uint64_t percent = (static_cast<std::uint64_t>(part) * 200 + whole) / (2 * static_cast<std::uint64_t>(whole));
  return std::to_string(percent) + "%";
}

std::string SecondsText(std::uint32_t milliseconds) {
  // Rounds to the nearest tenth: 2450 ms becomes 25 tenths, written "2,5 dtk".
  const std::uint64_t tenths = (static_cast<std::uint64_t>(milliseconds) + 50) / 100;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " dtk";
}

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                     "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};

}  // namespace

std::string DayText(std::int32_t day) {
  const TCivilDate date = CivilFromDays(day);
  return std::to_string(date.Day) + " " + kMonths[date.Month - 1] + " " + std::to_string(date.Year);
}

std::string DayMonthText(std::int32_t day) {
  const TCivilDate date = CivilFromDays(day);
  return std::to_string(date.Day) + " " + kMonths[date.Month - 1];
}

// The tests go from the largest unit to the smallest, so each return may rely on the units above
// it being equal.
std::string DaySpanText(std::int32_t first, std::int32_t last) {
  const TCivilDate a = CivilFromDays(first), b = CivilFromDays(last);
  if (first == last) return DayText(first);
  if (a.Year != b.Year) return DayText(first) + " – " + DayText(last);
  if (a.Month != b.Month) return DayMonthText(first) + " – " + DayText(last);
  return std::to_string(a.Day) + "–" + DayText(last);
}

std::string DayOfMonthText(std::int32_t day) { return std::to_string(CivilFromDays(day).Day); }

std::string WeekSpanText(std::int32_t first, std::int32_t last) {
  const TCivilDate a = CivilFromDays(first), b = CivilFromDays(last);
  // Across a year's end the years are needed and DaySpanText writes them; otherwise the year is
  // left out.
  if (a.Year != b.Year) return DaySpanText(first, last);
  if (first == last) return DayMonthText(first);
  if (a.Month != b.Month) return DayMonthText(first) + " – " + DayMonthText(last);
  return std::to_string(a.Day) + "–" + DayMonthText(last);
}
