#pragma once
// The report for parents and teachers: one self-contained HTML page (inline
// SVG and CSS, no scripts, nothing fetched from elsewhere, printable on A4),
// in Indonesian, made from answer records: a class page listing every child,
// and a page per child with the multiplication and division fact grids, the
// figures per range, the answers per day and the facts most often missed.
#include <cstddef>
#include <string>
#include <vector>

#include "UAnswerRecord.h"
#include "UReportDevices.h"

struct TReportOptions {
  // Today, as "YYYY-MM-DD" in local time: the charts cover the 30 days up to it.
  std::string Today;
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
  // A class folder's devices (UReportDevices.h), listed on the class page;
  // none for a report of one device's record.
  std::vector<TDeviceRow> Devices;
};

// The whole page, UTF-8.
std::string MakeReport(const std::vector<TAnswerRecord>& records, const TReportOptions& options);
