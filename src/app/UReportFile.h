#pragma once
// The report for parents and teachers (UReport.h) written into a file from
// answer records, as the main screen's F2, the command line and the web
// page ask for it.
#include <string>
#include <vector>

#include "UReport.h"

// The file F2 writes into the play folder and opens.
inline constexpr const char* kReportFileName = "LAPORAN.HTML";

// Today's local date, "YYYY-MM-DD".
std::string TodayText();

// The report's page made from the record files (merged by their lines' ids),
// for options whose Today is filled here. No files: the play folder's record,
// or no answers at all while it does not exist yet. The page says how many
// damaged lines were skipped. Raises Exception with the system's text when a
// named file cannot be read.
std::string ReportOfRecords(const std::vector<std::string>& recordFiles, TReportOptions options);
// The summary for a spreadsheet (UReportSummary.h) from the same records, for
// the options' period.
std::string SummaryOfRecords(const std::vector<std::string>& recordFiles, const TReportOptions& options);
// The first day, "YYYY-MM-DD", of the last so many days up to today; empty
// for 0 (or less): no limit.
std::string PeriodFromDaysBack(int days);

// Writes text into the file whole. Raises Exception with the system's text.
void WriteTextFile(const std::string& fileName, const std::string& text);

// Writes a report's page into fileName, relative to the play folder (the
// current folder), under a temporary name renamed into place (FileSave.h).
// Refused, with an Exception saying why, when fileName is anything but a
// regular file or a new name (a link, a folder, a named pipe), or when it
// names one of the record files read or the play folder's roster or record.
void WriteReportFile(const std::string& fileName, const std::string& page, const std::vector<std::string>& recordsRead);

// Where the record is kept, said on the report: the record file's full path
// on a desktop, the browser's storage in the web edition.
std::string RecordPlaceText();
