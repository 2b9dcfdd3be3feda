#include "UReportText.h"

#include "UTimeStamp.h"

std::string SharePercent(std::uint32_t part, std::uint32_t whole) {
  if (whole == 0) return "–";
  const std::uint64_t percent = (static_cast<std::uint64_t>(part) * 200 + whole) / (2 * static_cast<std::uint64_t>(whole));
  return std::to_string(percent) + "%";
}

std::string SecondsText(std::uint32_t milliseconds) {
  const std::uint64_t tenths = (static_cast<std::uint64_t>(milliseconds) + 50) / 100;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + " dtk";
}

std::string DayText(std::int32_t day) {
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun",
                                              "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
  const TCivilDate date = CivilFromDays(day);
  return std::to_string(date.Day) + " " + kMonths[date.Month - 1] + " " + std::to_string(date.Year);
}

std::string DayOfMonthText(std::int32_t day) { return std::to_string(CivilFromDays(day).Day); }
