/*
 * Turns answer records into a report page or a summary, and writes text to disk. ReportOfRecords
 * and SummaryOfRecords both load through ReadRecords and leave the content to MakeReport and
 * MakeSummary. WriteReportFile asks RefusalOf about the target before replacing it, while
 * WriteTextFile truncates the named file and writes into it directly.
 */
#include "UReportFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "Classes.h"
#include "FileSave.h"
#include "SysUtils.h"
#include "UAnswerRecord.h"
#include "URecordReader.h"
#include "UReportSummary.h"

std::string TodayText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

namespace {

TRecordSet ReadRecords(const std::vector<std::string>& recordFiles) {
  std::vector<std::string> files = recordFiles;
  if (files.empty() && FileExists(kRecordFileName)) files.push_back(kRecordFileName);
  TRecordSet set = files.empty() ? TRecordSet{} : ReadRecordFiles(files);
  set.ReleaseIdIndex();  // a report looks for no id
  return set;
}

}  // namespace

std::string ReportOfRecords(const std::vector<std::string>& recordFiles, TReportOptions options) {
  if (options.Today.empty()) options.Today = TodayText();
  const TRecordSet records = ReadRecords(recordFiles);
  // The count exists only once the records are read, so it is set after ReadRecords and before
  // MakeReport.
  options.SkippedLines = records.Skipped;
  return MakeReport(records, options);
}

std::string SummaryOfRecords(const std::vector<std::string>& recordFiles, const TReportOptions& options) {
  return MakeSummary(ReadRecords(recordFiles), options);
}

std::string PeriodFromDaysBack(int days) {
  if (days <= 0) return "";
  // Today counts as one of the days, hence days - 1: 7 asked for on the 10th gives the 4th.
  const auto then = std::chrono::system_clock::now() - std::chrono::hours(24) * (days - 1);
  const std::time_t time = std::chrono::system_clock::to_time_t(then);
  std::tm local{};
  localtime_r(&time, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

void WriteTextFile(const std::string& fileName, const std::string& text) {
  std::ofstream output(fileName, std::ios::binary | std::ios::trunc);
  if (!output) throw Exception("Cannot create file " + fileName + ". " + std::strerror(errno));
  output.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushing brings a late write error out while the stream can still be tested; the destructor
  // would drop it.
  output.flush();
  // errno may still be 0 here, and EIO then keeps the message from reading as a success.
  if (!output) throw Exception("Cannot write file " + fileName + ". " + std::strerror(errno ? errno : EIO));
}

namespace {

// The roster of the play folder, which a report must never replace.
constexpr const char* kRosterFileName = "KIDKB.DAT";

// weakly_canonical resolves links and dots and accepts a path whose end does not exist yet, so a
// new name can be compared too. A path that cannot be resolved counts as different.
bool SameName(const std::string& a, const std::string& b) {
  std::error_code error;
  const std::filesystem::path first = std::filesystem::weakly_canonical(a, error);
  if (error) return false;
  const std::filesystem::path second = std::filesystem::weakly_canonical(b, error);
  return !error && first == second;
}

// Why the page may not be written into fileName; empty when it may.
std::string RefusalOf(const std::string& fileName, const std::vector<std::string>& recordsRead) {
  std::error_code error;
  // symlink_status examines a link itself, not its target, so even a link to a regular file is
  // refused.
  const std::filesystem::file_status status = std::filesystem::symlink_status(fileName, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return "It is not a regular file.";
  for (const std::string& record : recordsRead)
    if (SameName(fileName, record)) return "It is a record the report is made from.";
  // Checked apart from recordsRead, because F2 passes that list empty although the report reads
  // this record.
  if (SameName(fileName, kRecordFileName)) return "It is the answer record.";
  if (SameName(fileName, kRosterFileName)) return "It is the score table.";
  return {};
}

}  // namespace

void WriteReportFile(const std::string& fileName, const std::string& page, const std::vector<std::string>& recordsRead) {
  const std::string refusal = RefusalOf(fileName, recordsRead);
  if (!refusal.empty()) throw Exception("Cannot create file " + fileName + ". " + refusal);
  ReplaceFileContent(fileName, std::vector<std::uint8_t>(page.begin(), page.end()));
}
