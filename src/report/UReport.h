#pragma once
// The report for parents and teachers: one self-contained HTML page (inline
// SVG and CSS, no scripts, nothing fetched from elsewhere, printable on A4),
// in Indonesian, made from answer records: a class page listing every child
// (those who need attention first), the class's facts that need practice and
// its progress over the weeks, and a page per child with the multiplication
// and division fact grids, the facts that need practice, the figures per
// range and per week, the answers per day and the facts most often missed.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "URecordSet.h"
#include "UReportDevices.h"

struct TReportOptions {
  // Today, as "YYYY-MM-DD" in local time: the day the report is made, said on
  // every sheet, and the period's end when To is empty.
  std::string Today;
  // The period counted, "YYYY-MM-DD" (local dates, both included); empty:
  // from the first answer, up to today. The charts end on its last day.
  std::string From;
  std::string To;
  // Where the record is kept, said on the page (e.g. the play folder's path,
  // or "penyimpanan browser ini").
  std::string RecordPlace;
  // The child whose page comes first (the class page one click away); empty:
  // the class page first. Matched as the game matches names (letters a-z
  // without regard to case).
  std::string FirstChild;
  // Lines of the record that could not be read (TRecordSet::Skipped), said
  // on the page when there are any.
  std::size_t SkippedLines = 0;
  // The facts practice mode is working on now, by child (the name with a-z
  // upper-cased, TChildReport::Key), as texts such as "7 × 8": said on the
  // child's page.
  std::map<std::string, std::vector<std::string>> PracticeNow;
  // A class folder's devices (UReportDevices.h), listed on the class page;
  // none for a report of one device's record.
  std::vector<TDeviceRow> Devices;
};

// The whole page, UTF-8. A date of the options that does not read counts as
// none.
std::string MakeReport(const TRecordSet& records, const TReportOptions& options);
