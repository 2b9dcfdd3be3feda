#pragma once
// The report's summary for a school's spreadsheet: one row per child and fact
// asked in the period (the grids' facts, 1–10), as CSV (RFC 4180, UTF-8 with a
// byte order mark so that spreadsheets take it as UTF-8, CRLF line ends):
//   nama, operasi ("kali" or "bagi"), a, b, hasil (a × b = hasil, a : b = hasil),
//   ditanya, benar, terakhir ("benar" or "salah"), keadaan (the state's name
//   as the report says it), waktu_median_ms
// Children in name order, multiplication first, each grid row by row. A name
// is quoted where it must be, and one that a spreadsheet would take for a
// formula (= + - @ first) gets a leading apostrophe.
#include <string>
#include <vector>

#include "UReport.h"

inline constexpr const char* kSummaryHeader =
    "nama,operasi,a,b,hasil,ditanya,benar,terakhir,keadaan,waktu_median_ms";

// The summary of the answers in the options' period (From, To; the rest is
// not used).
std::string MakeSummary(const TRecordSet& records, const TReportOptions& options);
