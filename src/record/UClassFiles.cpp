#include "UClassFiles.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>

#include "SysUtils.h"
#include "UAnswerRecord.h"

namespace {

using TFile = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// The record's end is first read this far back, then twice as far each time
// the months wanted reach further.
constexpr long kFirstTailBytes = 256 * 1024;

[[noreturn]] void FailReading(const std::string& fileName, int error) {
  throw Exception("Cannot read file " + fileName + ". " + std::strerror(error));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The month before "YYYY-MM".
std::string MonthBefore(const std::string& month) {
  int year = std::stoi(month.substr(0, 4));
  int number = std::stoi(month.substr(5, 2)) - 1;
  if (number == 0) {
    number = 12;
    --year;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d", year % 10000, number % 100);
  return text;
}

// The device and the month of a line, from its first three fields (an id, a
// device and a time never need quotes); false when the line has no such.
bool DeviceAndMonth(std::string_view line, std::string_view& device, std::string& month) {
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos || line.front() == '"') return false;
  const std::size_t second = line.find(',', first + 1);
  if (second == std::string_view::npos) return false;
  device = line.substr(first + 1, second - first - 1);
  month = MonthOfTime(line.substr(second + 1));
  return !month.empty();
}

// The whole lines of text (each ended by a line break, which is left off
// with a CR before it); the first is left out when it may be a part.
std::vector<std::string_view> WholeLines(std::string_view text, bool fromStart) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  if (!fromStart) {
    const std::size_t cut = text.find('\n');
    pos = cut == std::string_view::npos ? text.size() : cut + 1;
  }
  while (pos < text.size()) {
    const std::size_t cut = text.find('\n', pos);
    if (cut == std::string_view::npos) break;
    std::string_view line = text.substr(pos, cut - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = cut + 1;
  }
  return lines;
}

}  // namespace

std::string MonthOfTime(std::string_view time) {
  if (time.size() < 7 || time[4] != '-') return {};
  for (const std::size_t i : {0, 1, 2, 3, 5, 6})
    if (!IsDigit(time[i])) return {};
  if (time.size() > 7 && IsDigit(time[7])) return {};
  const int month = (time[5] - '0') * 10 + (time[6] - '0');
  if (month < 1 || month > 12) return {};
  return std::string(time.substr(0, 7));
}

std::string MonthFileName(const std::string& device, const std::string& month) {
  return device + "-" + month + ".csv";
}

std::string DeviceNameFileName(const std::string& device) { return device + "-nama.txt"; }

bool IsRecordFileName(std::string_view name) {
  return name.size() > 4 && name.front() != '.' && name.substr(name.size() - 4) == ".csv";
}

std::string DeviceOfMonthFile(std::string_view name) {
  constexpr std::size_t suffix = std::string_view("-2026-12.csv").size();
  if (name.size() <= suffix || !IsRecordFileName(name)) return {};
  const std::string_view month = name.substr(name.size() - suffix + 1, 7);
  if (name[name.size() - suffix] != '-' || MonthOfTime(month).empty()) return {};
  return std::string(name.substr(0, name.size() - suffix));
}

std::string DeviceOfNameFile(std::string_view name) {
  constexpr std::string_view suffix = "-nama.txt";
  if (name.size() <= suffix.size() || name.front() == '.' || name.substr(name.size() - suffix.size()) != suffix)
    return {};
  return std::string(name.substr(0, name.size() - suffix.size()));
}

namespace {

// The record's whole lines from its end back (all: from its start), far
// enough to hold the device's newest month and the one before.
struct TRecordTail {
  std::string Text;
  std::vector<std::string_view> Lines;
  std::string Newest;  // the device's newest month; empty: none
};

TRecordTail ReadTail(const std::string& recordFile, const std::string& device, bool all) {
  TRecordTail tail;
  TFile file(std::fopen(recordFile.c_str(), "rb"), &std::fclose);
  if (!file) {
    if (errno == ENOENT) return tail;
    FailReading(recordFile, errno);
  }
  if (std::fseek(file.get(), 0, SEEK_END) != 0) FailReading(recordFile, errno);
  const long size = std::ftell(file.get());
  if (size < 0) FailReading(recordFile, errno);
  for (long want = kFirstTailBytes;; want *= 2) {
    const long start = all || size <= want ? 0 : size - want;
    tail.Text.assign(static_cast<std::size_t>(size - start), '\0');
    if (std::fseek(file.get(), start, SEEK_SET) != 0) FailReading(recordFile, errno);
    if (std::fread(tail.Text.data(), 1, tail.Text.size(), file.get()) != tail.Text.size())
      FailReading(recordFile, std::ferror(file.get()) ? errno : EIO);
    tail.Lines = WholeLines(tail.Text, start == 0);
    tail.Newest.clear();
    std::string oldest;
    for (auto line = tail.Lines.rbegin(); line != tail.Lines.rend(); ++line) {
      std::string_view lineDevice;
      std::string month;
      if (!DeviceAndMonth(*line, lineDevice, month)) continue;
      if (tail.Newest.empty() && lineDevice == device) tail.Newest = month;
      oldest = month;
    }
    // Done when the tail begins before the month before the newest one.
    if (start == 0 || (!tail.Newest.empty() && !oldest.empty() && oldest < MonthBefore(tail.Newest))) break;
  }
  return tail;
}

// The device's lines of the tail by month, newest month first; only the
// months listed when any are.
std::vector<TMonthText> MonthTexts(const TRecordTail& tail, const std::string& device,
                                   const std::vector<std::string>& wanted) {
  std::vector<TMonthText> months;
  for (const std::string_view line : tail.Lines) {
    std::string_view lineDevice;
    std::string month;
    if (!DeviceAndMonth(line, lineDevice, month) || lineDevice != device) continue;
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), month) == wanted.end()) continue;
    auto text = std::find_if(months.begin(), months.end(), [&](const TMonthText& m) { return m.Month == month; });
    if (text == months.end()) text = months.insert(months.end(), {month, std::string(kRecordHeader) + "\r\n", 0});
    text->Text.append(line).append("\r\n");
    ++text->Lines;
  }
  std::sort(months.begin(), months.end(), [](const TMonthText& a, const TMonthText& b) { return a.Month > b.Month; });
  return months;
}

}  // namespace

std::vector<TMonthText> RecentMonthsOf(const std::string& recordFile, const std::string& device) {
  const TRecordTail tail = ReadTail(recordFile, device, false);
  if (tail.Newest.empty()) return {};
  return MonthTexts(tail, device, {tail.Newest, MonthBefore(tail.Newest)});
}

std::vector<TMonthText> AllMonthsOf(const std::string& recordFile, const std::string& device) {
  const TRecordTail tail = ReadTail(recordFile, device, true);
  if (tail.Newest.empty()) return {};
  return MonthTexts(tail, device, {});
}
