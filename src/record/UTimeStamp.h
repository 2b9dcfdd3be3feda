#pragma once
// The record's time stamps: ISO 8601 with the UTC offset, as the game writes
// them ("2026-12-16T09:15:02+07:00"; fractions of a second and "Z" read too).
#include <cstdint>
#include <string_view>

struct TTimeStamp {
  std::int64_t UtcSeconds = 0;  // seconds since 1970-01-01T00:00:00Z
  std::int32_t LocalDay = 0;    // the date where it was written, days since 1970-01-01
  std::int16_t OffsetMinutes = 0;  // its UTC offset, east positive
  bool LeapSecond = false;         // written as second 60 of its minute
};

// False when text is not such a time stamp (or names a date that does not exist).
bool ParseTimeStamp(std::string_view text, TTimeStamp& stamp);
// "YYYY-MM-DD" as days since 1970-01-01; false when it is not a real date.
bool ParseDay(std::string_view text, std::int32_t& day);

struct TCivilDate {
  std::int32_t Year = 1970;
  std::int32_t Month = 1;  // 1..12
  std::int32_t Day = 1;    // 1..31
};
std::int32_t DaysFromCivil(const TCivilDate& date);
TCivilDate CivilFromDays(std::int32_t days);
