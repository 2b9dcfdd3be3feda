#pragma once
// The teacher's report from a class folder (ClassFolder.h): every record
// file in it, merged by the lines' ids, with the table of its devices, the
// children of its forget list left out.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ClassFolder.h"
#include "UForgetList.h"
#include "UReport.h"
#include "URecordReader.h"

// What a class folder says beside its records.
struct TClassFolderNotes {
  std::map<std::string, std::string> DeviceNames;   // by device id
  std::map<std::string, std::int64_t> LastSent;     // by device id: its newest file's change
  std::vector<TForgetEntry> Forgotten;
};

// Adds every record file of the folder to the set, and what the folder says
// of its devices and forgotten children to notes. Raises the platform's
// error when the folder or a file cannot be read.
void ReadClassFolder(TClassFolder& folder, TRecordSet& into, TClassFolderNotes& notes);

// The lines of record files, folders and WebDAV addresses (read with the
// account in accountFile), merged by id, a folder's forgotten children left
// out; options' Today, SkippedLines and, when a folder was read, Devices are
// filled here.
TRecordSet LinesOfSources(const std::vector<std::string>& sources, const std::string& accountFile,
                          TReportOptions& options);
// The report's page, or the summary for a spreadsheet, of those lines.
std::string ReportOfSources(const std::vector<std::string>& sources, const std::string& accountFile,
                            TReportOptions options);
std::string SummaryOfSources(const std::vector<std::string>& sources, const std::string& accountFile,
                             TReportOptions options);
