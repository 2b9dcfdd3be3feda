#include "URecordLine.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::array<std::int32_t, 4> kLineRanges = {10, 100, 1000, 10000};

// floor(a / b) for b > 0.
std::int64_t FloorDivide(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

}  // namespace

std::int32_t TRecordLine::Range() const { return kLineRanges[static_cast<std::size_t>(RangeIndex())]; }

std::string TRecordLine::TypedText() const {
  std::string text(static_cast<std::size_t>(TypedDigits()), '0');
  std::uint32_t value = Typed;
  for (auto digit = text.rbegin(); digit != text.rend() && value > 0; ++digit, value /= 10)
    *digit = static_cast<char>('0' + value % 10);
  return text;
}

std::int32_t TRecordLine::LocalDay() const {
  // Second 60 of a day's last minute is the next day's first second in UTC
  // arithmetic, but it was written on the day before.
  const std::int64_t local = Utc + std::int64_t{OffsetMinutes} * 60 - (Has(kLeapSecond) ? 1 : 0);
  return static_cast<std::int32_t>(FloorDivide(local, 86400));
}

TTimeStamp TRecordLine::Stamp() const {
  TTimeStamp stamp;
  stamp.UtcSeconds = Utc;
  stamp.LocalDay = LocalDay();
  stamp.OffsetMinutes = OffsetMinutes;
  stamp.LeapSecond = Has(kLeapSecond);
  return stamp;
}

void TRecordLine::SetTime(const TTimeStamp& stamp) {
  Utc = stamp.UtcSeconds;
  OffsetMinutes = stamp.OffsetMinutes;
  Bits = static_cast<std::uint16_t>(stamp.LeapSecond ? Bits | kLeapSecond : Bits & ~kLeapSecond);
}

std::string TRecordLine::TimeText() const {
  const std::int64_t local = Utc + std::int64_t{OffsetMinutes} * 60 - (Has(kLeapSecond) ? 1 : 0);
  const std::int32_t day = static_cast<std::int32_t>(FloorDivide(local, 86400));
  const std::int64_t ofDay = local - std::int64_t{day} * 86400;
  const TCivilDate date = CivilFromDays(day);
  const int offset = OffsetMinutes < 0 ? -OffsetMinutes : OffsetMinutes;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", static_cast<int>(date.Year),
                static_cast<int>(date.Month), static_cast<int>(date.Day), static_cast<int>(ofDay / 3600),
                static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60) + (Has(kLeapSecond) ? 1 : 0),
                OffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

bool PackRecordBits(std::int32_t range, std::size_t typedDigits, std::uint16_t flags, std::uint16_t& bits) {
  if (typedDigits > 9) return false;
  for (std::size_t i = 0; i < kLineRanges.size(); ++i) {
    if (kLineRanges[i] != range) continue;
    bits = static_cast<std::uint16_t>(flags | (typedDigits << TRecordLine::kTypedDigitsShift) |
                                      (i << TRecordLine::kRangeShift));
    return true;
  }
  return false;
}
