/*
 * Checks dates and ISO 8601 time stamps and turns them into counts of days and seconds, and day
 * counts back into dates. Both parsers go through DatePart, so only real dates reach
 * DaysFromCivil; ParseTimeStamp then reads the time, an optional fraction and the offset. Nothing
 * is kept between calls, and the parsers write their result only after every check has passed, so
 * the caller's value is untouched on false.
 */
#include "UTimeStamp.h"

namespace {

// Exactly count decimal digits at text[at..]; false otherwise.
bool Digits(std::string_view text, std::size_t at, std::size_t count, std::int32_t& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool IsLeapYear(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int32_t DaysInMonth(std::int32_t year, std::int32_t month) {
  static constexpr std::int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must already be 1 to 12, since it indexes the table; DatePart tests it before
  // calling.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// "YYYY-MM-DD" at the start of text.
bool DatePart(std::string_view text, TCivilDate& date) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
  if (!Digits(text, 0, 4, date.Year) || !Digits(text, 5, 2, date.Month) || !Digits(text, 8, 2, date.Day)) return false;
  return date.Month >= 1 && date.Month <= 12 && date.Day >= 1 && date.Day <= DaysInMonth(date.Year, date.Month);
}

// "Z" or "+HH:MM" / "-HH:MM": the offset east of UTC in seconds.
bool OffsetPart(std::string_view text, std::int32_t& seconds) {
  if (text == "Z") {
    seconds = 0;
    return true;
  }
  std::int32_t hours = 0, minutes = 0;
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return false;
  if (!Digits(text, 1, 2, hours) || !Digits(text, 4, 2, minutes) || hours > 23 || minutes > 59) return false;
  seconds = (hours * 60 + minutes) * 60 * (text[0] == '-' ? -1 : 1);
  return true;
}

}  // namespace

// Howard Hinnant's days-from-civil: the proleptic Gregorian calendar.
std::int32_t DaysFromCivil(const TCivilDate& date) {
  const std::int32_t y = date.Year - (date.Month <= 2 ? 1 : 0);
  // Division truncates towards zero, so a negative y is shifted first to round down: y = -1 gives
  // era -1, not 0.
  const std::int32_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int32_t yearOfEra = y - era * 400;
  // Years counted from March put the leap day last, so no month's start depends on it. 1970-01-01
  // gives y 1969, era 4, year of era 369, day of year 306 and day of era 135080, hence day 0.
  const std::int32_t dayOfYear = (153 * (date.Month + (date.Month > 2 ? -3 : 9)) + 2) / 5 + date.Day - 1;
  const std::int32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

TCivilDate CivilFromDays(std::int32_t days) {
  days += 719468;
  const std::int32_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int32_t dayOfEra = days - era * 146097;
  const std::int32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int32_t mp = (5 * dayOfYear + 2) / 153;
  TCivilDate date;
  date.Day = dayOfYear - (153 * mp + 2) / 5 + 1;
  date.Month = mp < 10 ? mp + 3 : mp - 9;
  date.Year = yearOfEra + era * 400 + (date.Month <= 2 ? 1 : 0);
  return date;
}

bool ParseDay(std::string_view text, std::int32_t& day) {
  TCivilDate date;
  if (text.size() != 10 || !DatePart(text, date)) return false;
  day = DaysFromCivil(date);
  return true;
}

bool ParseTimeStamp(std::string_view text, TTimeStamp& stamp) {
  TCivilDate date;
  std::int32_t hour = 0, minute = 0, second = 0, offset = 0;
  // Date and time fill 19 characters and the offset needs at least one more, which also makes
  // text[19] readable below.
  if (text.size() < 20 || !DatePart(text, date) || text[10] != 'T' || text[13] != ':' || text[16] != ':') return false;
  if (!Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second)) return false;
  if (hour > 23 || minute > 59 || second > 60) return false;
  std::size_t at = 19;
  if (text[at] == '.') {
    std::size_t digits = 0;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) ++digits;
    if (digits == 0 || digits > 9) return false;
  }
  if (!OffsetPart(text.substr(at), offset)) return false;
  stamp.LocalDay = DaysFromCivil(date);
  stamp.OffsetMinutes = static_cast<std::int16_t>(offset / 60);
  stamp.LeapSecond = second == 60;
  // LocalDay stays the date as written: 03:00 at +07:00 is 20:00 UTC of the day before. Second 60
  // shares its UtcSeconds with the next minute's second 0; only LeapSecond tells them apart.
  stamp.UtcSeconds = static_cast<std::int64_t>(stamp.LocalDay) * 86400 + (hour * 60 + minute) * 60 + second - offset;
  return true;
}
