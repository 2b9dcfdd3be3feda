// The teacher's class report in the browser: the page "Laporan kelas"
// (kelas.html) lists the class folder on the school's server, puts its files
// into this program's folder /kelas (each with the time the server gave it)
// and asks for the report, made by the same code as the desktop's
// "--report OUT FOLDER".
#include <exception>
#include <string>

#include "UClassReport.h"
#include "Win1252.h"

extern "C" const char* numbrina_class_report(const char* place) {
  static std::string page;
  TReportOptions options;
  options.RecordPlace = place ? place : "";
  try {
    page = WithOutOfMemoryAsPlatformError([&] { return ReportOfSources({"/kelas"}, "", options); });
  } catch (const std::exception& error) {
    page = "<!doctype html><html lang=\"id\"><meta charset=\"utf-8\"><title>Laporan kelas</title><p>" +
           Win1252ToUtf8(error.what()) + "</p></html>";
  }
  return page.c_str();
}
