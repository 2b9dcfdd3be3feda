#pragma once
// A class's record across devices: each device keeps its lines of a month in
// a file of its own in the class folder, "<device>-<YYYY-MM>.csv" (a record
// with its header, see UAnswerRecord.h), and its name, as the teacher gave
// it, in "<device>-nama.txt". A report reads every record file of the folder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// "2026-12" of a line's time "2026-12-16T09:15:02+07:00"; empty when the text
// does not begin with a month.
std::string MonthOfTime(std::string_view time);
// "<device>-<month>.csv".
std::string MonthFileName(const std::string& device, const std::string& month);
// "<device>-nama.txt".
std::string DeviceNameFileName(const std::string& device);
// Whether a file of a class folder is a record (".csv", not hidden).
bool IsRecordFileName(std::string_view name);
// The device of a month file ("<device>-<YYYY-MM>.csv"); empty for other files.
std::string DeviceOfMonthFile(std::string_view name);
// The device of a name file ("<device>-nama.txt"); empty for other files.
std::string DeviceOfNameFile(std::string_view name);

// The lines of one device and month in a record, as a record of their own:
// the header and those lines, in the record's order.
struct TMonthText {
  std::string Month;
  std::string Text;
  std::size_t Lines = 0;
};

// The device's months whose lines the record holds from its last line back
// to the first line of the month before the newest one (the newest month and
// the one before it, where they have lines), newest first. The record is read
// from its end, only as far as those months reach; lines are taken whole
// (ending in a line break) and unchanged. A missing record gives none; a
// record that cannot be read raises the platform's file error.
std::vector<TMonthText> RecentMonthsOf(const std::string& recordFile, const std::string& device);
// Every month of the device's lines in the record, newest first (after a
// child was forgotten, every month file is put again).
std::vector<TMonthText> AllMonthsOf(const std::string& recordFile, const std::string& device);
