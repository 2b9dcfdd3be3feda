#pragma once
// One answer of the record as a record set keeps it in memory: 40 bytes, its
// texts (id, device, name) in the set's tables (URecordSet.h). A class's year
// is a million lines; in this form they take some 60 MB rather than 300.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "UTimeStamp.h"

// The ranges of the quizzes, as a line's range is kept: its index here.
inline constexpr std::array<std::int32_t, 4> kRecordRanges = {10, 100, 1000, 10000};

struct TRecordLine {
  std::int64_t Utc = 0;        // seconds since 1970-01-01T00:00:00Z
  std::uint32_t IdAt = 0;      // where its id is kept in the set's ids
  std::uint32_t Who = 0;       // its device and name, in the set's table of both
  std::int32_t First = 0;
  std::int32_t Second = 0;
  std::int32_t Expected = 0;
  std::uint32_t Typed = 0;     // the digits typed, as a number (TypedDigits of them)
  std::uint32_t Milliseconds = 0;
  std::int16_t OffsetMinutes = 0;  // the time's UTC offset, east positive
  std::uint16_t Bits = 0;          // the flags below, the typed digits' count, the range

  // The flags kept in Bits.
  static constexpr std::uint16_t kDivision = 1 << 0;
  static constexpr std::uint16_t kRight = 1 << 1;
  static constexpr std::uint16_t kColumn = 1 << 2;
  static constexpr std::uint16_t kTimedFromReady = 1 << 3;
  static constexpr std::uint16_t kPractice = 1 << 4;
  // The id is the device, '-' and what the set's ids keep (as the game makes
  // ids), rather than all of it.
  static constexpr std::uint16_t kIdAfterDevice = 1 << 5;
  // The time was written as second 60 (a leap second) of its minute.
  static constexpr std::uint16_t kLeapSecond = 1 << 6;
  static constexpr int kTypedDigitsShift = 8;   // 4 bits: 0 to 9 digits
  static constexpr int kRangeShift = 12;        // 2 bits: the range 10, 100, 1000, 10000

  bool Has(std::uint16_t flag) const { return (Bits & flag) != 0; }
  bool IsDivision() const { return Has(kDivision); }
  bool Right() const { return Has(kRight); }
  bool Column() const { return Has(kColumn); }
  // Timed from the complete question ("ready"), else from its first frame.
  bool TimedFromReady() const { return Has(kTimedFromReady); }
  bool Practice() const { return Has(kPractice); }
  std::int32_t Range() const;
  // The index of the range in 10, 100, 1000, 10000.
  int RangeIndex() const { return (Bits >> kRangeShift) & 3; }
  int TypedDigits() const { return (Bits >> kTypedDigitsShift) & 15; }
  // The digits typed, as typed (leading zeros too).
  std::string TypedText() const;
  // The date where it was written, days since 1970-01-01.
  std::int32_t LocalDay() const;
  // The time as the game writes it: "2026-12-16T09:15:02+07:00".
  std::string TimeText() const;

 private:
  // Seconds since 1970-01-01T00:00:00 where it was written (a leap second
  // counted as the second before it).
  std::int64_t LocalSeconds() const;
};
static_assert(sizeof(TRecordLine) == 40);

// Sets a line's time, range, typed digits and flags (kDivision to kPractice);
// its numbers and texts are the caller's. False when one cannot be kept: a
// range other than the four, typed text that is not at most 9 digits.
bool SetRecordLine(const TTimeStamp& time, std::int32_t range, std::string_view typed, std::uint16_t flags,
                   TRecordLine& line);
