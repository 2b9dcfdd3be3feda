/*
 * Packs an answer's time, range and typed digits into a TRecordLine and writes them out as text
 * again. SetRecordLine does the packing, and TypedText, Range and TimeText undo it from the same
 * bits. LocalDay and TimeText both go through LocalSeconds, so that they agree on the date, at a
 * leap second too.
 */
#include "URecordLine.h"

#include <cstdio>

namespace {

// floor(a / b) for b > 0.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

}  // namespace

std::int32_t TRecordLine::Range() const { return kRecordRanges[static_cast<std::size_t>(RangeIndex())]; }

std::string TRecordLine::TypedText() const {
  std::string text(static_cast<std::size_t>(TypedDigits()), '0');
  // Filled from the right over zeros: Typed 7 with three digits gives "007".
  std::uint32_t value = Typed;
  for (auto digit = text.rbegin(); digit != text.rend() && value > 0; ++digit, value /= 10)
    *digit = static_cast<char>('0' + value % 10);
  return text;
}

std::int64_t TRecordLine::LocalSeconds() const {
  // Second 60 of a day's last minute is the next day's first second in UTC
  // arithmetic, but it was written on the day before.
  return Utc + std::int64_t{OffsetMinutes} * 60 - (Has(kLeapSecond) ? 1 : 0);
}

// Rounded down, so that second -1 falls on day -1 and not on day 0.
std::int32_t TRecordLine::LocalDay() const { return static_cast<std::int32_t>(FloorDivide(LocalSeconds(), 86400)); }

std::string TRecordLine::TimeText() const {
  const std::int64_t local = LocalSeconds();
  const std::int32_t day = LocalDay();
  const std::int64_t ofDay = local - std::int64_t{day} * 86400;
  const TCivilDate date = CivilFromDays(day);
  // The sign is printed separately: -330 minutes becomes '-', 05 and 30.
  const int offset = OffsetMinutes < 0 ? -OffsetMinutes : OffsetMinutes;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", static_cast<int>(date.Year),
                static_cast<int>(date.Month), static_cast<int>(date.Day), static_cast<int>(ofDay / 3600),
                static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60) + (Has(kLeapSecond) ? 1 : 0),
                OffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

bool SetRecordLine(const TTimeStamp& time, std::int32_t range, std::string_view typed, std::uint16_t flags,
                   TRecordLine& line) {
  // Nine digits fit both the 32-bit value and the 4-bit count.
  if (typed.size() > 9) return false;
  std::uint32_t value = 0;
  for (const char c : typed) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  for (std::size_t i = 0; i < kRecordRanges.size(); ++i) {
    if (kRecordRanges[i] != range) continue;
    // Range 1000 with "042" typed gives index 2 and count 3, so 8192 + 768 plus the flags. The
    // line is written only here, after every check has passed.
    line.Bits = static_cast<std::uint16_t>(flags | (time.LeapSecond ? TRecordLine::kLeapSecond : 0) |
                                           (typed.size() << TRecordLine::kTypedDigitsShift) |
                                           (i << TRecordLine::kRangeShift));
    line.Utc = time.UtcSeconds;
    line.OffsetMinutes = time.OffsetMinutes;
    line.Typed = value;
    return true;
  }
  return false;
}
