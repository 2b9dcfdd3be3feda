#pragma once
// A made-up answer record of a class: children who play on school days and
// get better at the facts over the weeks, making the mistakes children make
// (a neighbouring product, one off). Deterministic for a seed.
#include <cstdint>
#include <string>

struct TRecordGenOptions {
  int Children = 30;
  std::int64_t Answers = 1000000;
  std::string LastDay = "2026-12-16";  // the period ends on this day
  int Days = 280;                      // calendar days the period spans
  std::uint64_t Seed = 1;
  int DamagedPercent = 0;  // lines made unreadable (cut, foreign, bad numbers)
};

// The record's text: the header line and one line per answer, by time.
std::string GenerateRecord(const TRecordGenOptions& options);
