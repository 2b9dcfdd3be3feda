#pragma once
// Hand-made record lines for the reader's and the report's tests.
#include <string>

#include "UAnswerRecord.h"

struct TLine {
  std::string Id = "d1-1";
  std::string Time = "2026-12-16T09:15:02+07:00";
  std::string Name = "Budi";
  int Range = 10;
  const char* Operation = "x";
  int First = 7, Second = 8, Expected = 56;
  std::string Typed = "56";
  int Right = 1;
  unsigned Ms = 2000;
  const char* Layout = "line";
  const char* Timed = "ready";
  int Practice = 0;
  bool OlderForm = false;  // the 13 columns of records written before timed and practice
};

// The line as the game writes it (the name quoted when it must be).
inline std::string Csv(const TLine& l) {
  std::string name = l.Name;
  if (name.find_first_of(",\"\r\n") != std::string::npos) {
    std::string quoted = "\"";
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    name = quoted + "\"";
  }
  return l.Id + ",d1," + l.Time + "," + name + "," + std::to_string(l.Range) + "," + l.Operation + "," +
         std::to_string(l.First) + "," + std::to_string(l.Second) + "," + std::to_string(l.Expected) + "," + l.Typed +
         "," + std::to_string(l.Right) + "," + std::to_string(l.Ms) + "," + l.Layout +
         (l.OlderForm ? std::string() : std::string(",") + l.Timed + "," + std::to_string(l.Practice)) + "\n";
}

inline std::string WithHeader(const std::string& lines) { return std::string(kRecordHeader) + "\n" + lines; }
