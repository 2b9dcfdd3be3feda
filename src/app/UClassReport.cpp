/*
 * Gathers record lines from loose files, folders and web addresses into one set and turns it into
 * a report or a summary. LinesOfSources does the shared work: it hands each folder to
 * ReadClassFolder, reads the loose files afterwards, and only then drops forgotten children. One
 * set of notes serves all folders of a call, so a forget entry from one folder also removes
 * matching lines that came from another source.
 */
#include "UClassReport.h"

#include <algorithm>
#include <filesystem>

#include "UClassFiles.h"
#include "UReportFile.h"
#include "UReportSummary.h"

namespace {

// Strips breaks only at the end, so "Komputer 3\r\n" becomes "Komputer 3" while a break inside the
// text stays.
std::string WithoutLineBreaks(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

void ReadClassFolder(TClassFolder& folder, TRecordSet& into, TClassFolderNotes& notes) {
  std::vector<std::string> paths;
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
    // A file with a local path waits for the joint read after the loop; an empty path means the
    // text must be fetched through the folder.
    const std::string path = folder.LocalPath(file.Name);
    if (!path.empty()) paths.push_back(path);
    else ReadRecordText(folder.Get(file.Name), into);  // one file's text at a time
  }
  ReadRecordFilesInto(paths, into);
}

TRecordSet LinesOfSources(const std::vector<std::string>& sources, const std::string& accountFile,
                          TReportOptions& options) {
  if (options.Today.empty()) options.Today = TodayText();
  TRecordSet records;
  TClassFolderNotes notes;
  std::vector<std::string> files;
  bool folders = false;
  for (const std::string& source : sources) {
    std::error_code error;
    // Given an error code, is_directory does not raise: a path that is missing or cannot be
    // examined counts as a file here and goes to the file reader.
    if (!IsWebAddress(source) && !std::filesystem::is_directory(source, error)) {
      files.push_back(source);
      continue;
    }
    ReadClassFolder(*OpenClassFolder(source, accountFile), records, notes);
    folders = true;
  }
  ReadRecordFilesInto(files, records);
  options.SkippedLines += records.Skipped;
  records.ReleaseIdIndex();
  if (!notes.Forgotten.empty())
    records.RemoveLinesIf(
        [&](const TRecordLine& line) { return IsForgotten(records.NameOf(line), line.Utc, notes.Forgotten); });
  if (folders) options.Devices = DeviceRowsOf(records, notes.DeviceNames, notes.LastSent);
  return records;
}

std::string ReportOfSources(const std::vector<std::string>& sources, const std::string& accountFile,
                            TReportOptions options) {
  return MakeReport(LinesOfSources(sources, accountFile, options), options);
}

std::string SummaryOfSources(const std::vector<std::string>& sources, const std::string& accountFile,
                             TReportOptions options) {
  return MakeSummary(LinesOfSources(sources, accountFile, options), options);
}
