#include "URecordWriter.h"

#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#include "Classes.h"
#include "FileCommit.h"
#include "SharedFile.h"
#include "SysUtils.h"
#include "URecordFields.h"

namespace {

// The record's end is read back this far to find its last line's device.
constexpr std::uint64_t kTailBytes = 4096;
// Times the record may be replaced while an append waits for it.
constexpr int kMaxReopens = 100;

bool NeedsQuotes(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == ' ' || text.back() == ' ') return true;
  return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

// "+07:00" from the offset in seconds east of UTC.
std::string OffsetText(long seconds) {
  const char sign = seconds < 0 ? '-' : '+';
  const long minutes = (seconds < 0 ? -seconds : seconds) / 60;
  char text[8];
  std::snprintf(text, sizeof text, "%c%02ld:%02ld", sign, minutes / 60 % 100, minutes % 60);
  return text;
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (!NeedsQuotes(text)) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string RecordLine(const TAnswerRecord& record) {
  std::string line;
  line.reserve(96 + record.Name.size());
  const auto add = [&line](std::string_view field) {
    if (!line.empty()) line += ',';
    line += CsvField(field);
  };
  add(record.Id);
  add(record.Device);
  add(record.Time);
  add(NameField(record.Name));
  add(std::to_string(record.Range));
  add(record.IsDivision ? ":" : "x");
  add(std::to_string(record.First));
  add(std::to_string(record.Second));
  add(std::to_string(record.Expected));
  add(record.Typed);
  add(record.Right ? "1" : "0");
  add(std::to_string(record.Milliseconds));
  add(record.Column ? "column" : "line");
  add(record.TimedFromReady ? "ready" : "frame");
  add(record.Practice ? "1" : "0");
  return line;
}

std::string LocalTimeText(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text + OffsetText(local.tm_gmtoff);
}

std::string RandomHexId() {
  std::random_device source;
  const std::uint64_t value = (static_cast<std::uint64_t>(source()) << 32) | source();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string LastDeviceOf(const std::string& fileName) {
  if (!FileExists(fileName)) return {};
  std::string tail;
  std::uint64_t start = 0;
  try {
    const TSharedFile file(fileName, TSharedFile::TMode::Read);
    const std::uint64_t size = file.Size();
    start = size > kTailBytes ? size - kTailBytes : 0;
    tail = file.ReadFrom(start);
  } catch (const Exception&) {
    return {};  // no record to read (the append says why)
  }
  // Only whole lines count: what follows the last line break is cut short,
  // and the first line of a tail read from the middle may be a part.
  std::vector<std::string_view> lines;
  for (std::string_view rest = tail; !rest.empty();) {
    const std::size_t cut = rest.find('\n');
    if (cut == std::string_view::npos) break;
    lines.push_back(rest.substr(0, cut));
    rest.remove_prefix(cut + 1);
  }
  const std::size_t first = start > 0 ? 1 : 0;
  for (std::size_t i = lines.size(); i > first; --i) {
    const std::vector<std::string> fields = SplitCsvLine(lines[i - 1]);
    if (IsRecordWidth(fields.size()) && fields[0] != "id" && !fields[1].empty()) return fields[1];
  }
  return {};
}

TRecordWriter::TRecordWriter(std::string fileName) : File(std::move(fileName)) {}

const std::string& TRecordWriter::Device() {
  if (DeviceId.empty()) DeviceId = LastDeviceOf(File);
  if (DeviceId.empty()) DeviceId = RandomHexId();
  return DeviceId;
}

void TRecordWriter::Append(TAnswerRecord record) {
  record.Device = Device();
  record.Id = record.Device + '-' + RandomHexId();
  record.Time = LocalTimeText(std::chrono::system_clock::now());
  const std::string line = RecordLine(record) + "\r\n";
  // Under the record's lock, so that forgetting a child, which replaces the
  // record, never drops this line with the old file; a record replaced while
  // waiting is opened again.
  for (int attempt = 0; attempt < kMaxReopens; ++attempt) {
    TSharedFile file(File, TSharedFile::TMode::Append);
    if (!file.Lock()) continue;
    const int last = file.LastByte();
    if (last < 0) file.Append(std::string(kRecordHeader) + "\r\n" + line);
    else file.Append(last == '\n' ? line : "\r\n" + line);
    CommitFile(File);
    return;
  }
  throw EFCreateError(File);
}
