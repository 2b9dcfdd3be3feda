#pragma once
// Record lines of several devices and months for the class folder's tests.
#include <string>

#include "UAnswerRecord.h"

// A whole line (with its CR LF) of the device at the time, the id made from both.
inline std::string ClassLine(const std::string& device, const std::string& time, const std::string& name,
                             int number) {
  return device + "-" + std::to_string(number) + "," + device + "," + time + "," + name + ",10,x,7,8,56," +
         std::to_string(50 + number % 10) + "," + (number % 10 == 6 ? "1" : "0") + ",2000,line,ready,0\r\n";
}

inline std::string ClassRecord(const std::string& lines) { return std::string(kRecordHeader) + "\r\n" + lines; }
