#pragma once
// Writing the answer record (see UAnswerRecord.h): one line per scored
// answer, appended and flushed at once, so that a program that ends
// abruptly loses at most the answer being typed.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "UAnswerRecord.h"

// One field as CSV writes it: quoted (inner quotes doubled) when it holds a
// comma, a quote, a line break or leading or trailing spaces; as it is otherwise.
std::string CsvField(std::string_view text);
// The line of a record, without its line break.
std::string RecordLine(const TAnswerRecord& record);
// The local time of a moment as ISO 8601 with its UTC offset, to the second:
// "2026-12-16T09:15:02+07:00".
std::string LocalTimeText(std::chrono::system_clock::time_point moment);
// Sixteen lower-case hexadecimal digits from the system's random source (never
// the game's own generator, whose sequence the quiz depends on).
std::string RandomHexId();

// Appends to one record file. The device id is that of the record's last
// whole line, or a new random one when the record has none, kept for the run.
class TRecordWriter {
 public:
  explicit TRecordWriter(std::string fileName = kRecordFileName);

  // Fills the record's id, device and time (now) and appends its line. A new
  // or empty file gets the header line first; a file whose last line was cut
  // short gets a line break first, so that the new line is whole. The file is
  // committed after each line (FileCommit.h). Raises Exception with the
  // system's text when the file cannot be written.
  void Append(TAnswerRecord record);

  const std::string& FileName() const { return File; }
  // The device id; read from the record (or made) by the first call.
  const std::string& Device();

 private:
  std::string File;
  std::string DeviceId;
};

// The device of the last whole line of a record file, read from its end;
// empty when the file is missing or holds no such line.
std::string LastDeviceOf(const std::string& fileName);
