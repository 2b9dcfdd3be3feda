#pragma once
// The report's numbers and dates in Indonesian notation.
#include <cstdint>
#include <string>

// "80%" (rounded), or "–" when there is nothing to share.
std::string SharePercent(std::uint32_t part, std::uint32_t whole);
// "2,5 dtk" (tenths of a second, decimal comma).
std::string SecondsText(std::uint32_t milliseconds);
// "16 Des 2026" for a day counted from 1970-01-01.
std::string DayText(std::int32_t day);
// Day of the month, "16".
std::string DayOfMonthText(std::int32_t day);
// "16 Des".
std::string DayMonthText(std::int32_t day);
// "7–13 Des 2026", "28 Des 2026 – 3 Jan 2027": two days, the second not before the first.
std::string DaySpanText(std::int32_t first, std::int32_t last);
// A week in a table: "7–13 Des", "30 Nov – 6 Des", "28 Des 2026 – 3 Jan 2027".
std::string WeekSpanText(std::int32_t first, std::int32_t last);
