#pragma once
// One line of the answer record: every scored answer of every child, kept in
// the play folder as "RIWAYAT.CSV" beside the roster (CSV after RFC 4180,
// UTF-8, one header line). The game only appends to it; reports read it.
// Lines carry their own ids so that records of several devices merge by
// union: a line found in two files counts once.
//
// Columns, in this order (the header line names them so):
//   id          unique over all devices (the device id, '-', a random part)
//   device      a random id made once per play folder (or browser)
//   time        ISO 8601 with the UTC offset, e.g. 2026-12-16T09:15:02+07:00
//   name        the player's name, UTF-8
//   range       10, 100, 1000 or 10000
//   operation   "x" (multiplication) or ":" (division: first : second)
//   first, second, expected   the operands and the right answer
//   typed       the digits the child typed
//   right       1 or 0
//   ms          milliseconds the child took, up to Enter (see timed)
//   layout      "line" or "column"
//   timed       where ms starts: "frame", the question's first frame (lines
//               of older records, which lack this column and the next), or
//               "ready", the moment the question stands complete on the screen
//   practice    1 when the question was chosen by practice mode, else 0
//
// Older records have only the first 13 columns; both forms are read.
#include <cstdint>
#include <string>

inline constexpr const char* kRecordFileName = "RIWAYAT.CSV";
inline constexpr const char* kRecordHeader =
    "id,device,time,name,range,operation,first,second,expected,typed,right,ms,layout,timed,practice";
// The header of records written before the columns timed and practice.
inline constexpr const char* kRecordHeaderV1 =
    "id,device,time,name,range,operation,first,second,expected,typed,right,ms,layout";

struct TAnswerRecord {
  std::string Id;
  std::string Device;
  std::string Time;  // as written: ISO 8601 with its offset
  std::string Name;  // UTF-8
  std::int32_t Range = 0;
  bool IsDivision = false;
  std::int32_t First = 0;
  std::int32_t Second = 0;
  std::int32_t Expected = 0;
  std::string Typed;
  bool Right = false;
  std::uint32_t Milliseconds = 0;
  bool Column = false;
  // Timed from the complete question ("ready"), else from its first frame.
  bool TimedFromReady = false;
  bool Practice = false;
};
