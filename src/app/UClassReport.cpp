#include "UClassReport.h"

#include <algorithm>
#include <filesystem>

#include "UClassFiles.h"
#include "UReportFile.h"
#include "UReportSummary.h"

namespace {

std::string WithoutLineBreaks(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

void ReadClassFolder(TClassFolder& folder, TRecordSet& into, TClassFolderNotes& notes) {
  std::vector<std::string> paths;
  std::vector<std::string> texts;
  for (const TFolderFile& file : folder.List()) {
    if (file.Name == kForgetListName) {
      const std::vector<TForgetEntry> entries = ParseForgetList(folder.Get(file.Name));
      notes.Forgotten.insert(notes.Forgotten.end(), entries.begin(), entries.end());
      continue;
    }
    if (const std::string device = DeviceOfNameFile(file.Name); !device.empty()) {
      notes.DeviceNames[device] = WithoutLineBreaks(folder.Get(file.Name));
      continue;
    }
    if (!IsRecordFileName(file.Name)) continue;
    if (const std::string device = DeviceOfMonthFile(file.Name); !device.empty())
      notes.LastSent[device] = std::max(notes.LastSent[device], file.Modified);
    const std::string path = folder.LocalPath(file.Name);
    if (!path.empty()) paths.push_back(path);
    else texts.push_back(folder.Get(file.Name));
  }
  ReadRecordFilesInto(paths, into);
  ReadRecordTexts(std::vector<std::string_view>(texts.begin(), texts.end()), into);
}

std::vector<TAnswerRecord> LinesOfSources(const std::vector<std::string>& sources, const std::string& accountFile,
                                          TReportOptions& options) {
  if (options.Today.empty()) options.Today = TodayText();
  TRecordSet records;
  TClassFolderNotes notes;
  std::vector<std::string> files;
  bool folders = false;
  for (const std::string& source : sources) {
    std::error_code error;
    if (!IsWebAddress(source) && !std::filesystem::is_directory(source, error)) {
      files.push_back(source);
      continue;
    }
    ReadClassFolder(*OpenClassFolder(source, accountFile), records, notes);
    folders = true;
  }
  ReadRecordFilesInto(files, records);
  options.SkippedLines += records.Skipped;
  std::vector<TAnswerRecord> lines = std::move(records.Lines);
  if (!notes.Forgotten.empty())
    std::erase_if(lines, [&notes](const TAnswerRecord& line) { return IsForgotten(line, notes.Forgotten); });
  if (folders) options.Devices = DeviceRowsOf(lines, notes.DeviceNames, notes.LastSent);
  return lines;
}

std::string ReportOfSources(const std::vector<std::string>& sources, const std::string& accountFile,
                            TReportOptions options) {
  const std::vector<TAnswerRecord> lines = LinesOfSources(sources, accountFile, options);
  return MakeReport(lines, options);
}

std::string SummaryOfSources(const std::vector<std::string>& sources, const std::string& accountFile,
                             TReportOptions options) {
  const std::vector<TAnswerRecord> lines = LinesOfSources(sources, accountFile, options);
  return MakeSummary(lines, options);
}
