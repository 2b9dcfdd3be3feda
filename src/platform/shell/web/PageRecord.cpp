// The calls the page makes for its record buttons (web/record.js). Each runs
// to its end without waiting for the browser, so that the page may call it
// while the game itself waits for its next frame.
#include "PageRecord.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// clang-format off
// The name the page asks to forget (Module.numbrinaForgetName, set just
// before the call), UTF-8, freed by the caller; null when there is none.
EM_JS(char*, numbrina_page_forget_name, (), {
  const name = Module.numbrinaForgetName;
  if (typeof name !== 'string' || name === '') return 0;
  const size = lengthBytesUTF8(name) + 1;
  const copy = _malloc(size);
  stringToUTF8(name, copy, size);
  return copy;
});
// clang-format on

namespace {

std::function<std::string(int)> ReportMaker;
std::function<std::string(int)> SummaryMaker;
std::function<int(const std::string&)> Forgetter;

}  // namespace

void SetPageReportMaker(std::function<std::string(int)> maker) { ReportMaker = std::move(maker); }

void SetPageSummaryMaker(std::function<std::string(int)> maker) { SummaryMaker = std::move(maker); }

void SetPageForgetter(std::function<int(const std::string&)> forgetter) { Forgetter = std::move(forgetter); }

extern "C" {

// The report's page of the last so many days (0: all), UTF-8; the pointer
// stays valid until the next call. Empty when the program has not started
// (or has ended) its windows.
EMSCRIPTEN_KEEPALIVE const char* numbrina_report(int days) {
  static std::string page;
  page = ReportMaker ? ReportMaker(days) : std::string();
  return page.c_str();
}

// The summary (CSV) of the last so many days, as numbrina_report.
EMSCRIPTEN_KEEPALIVE const char* numbrina_summary(int days) {
  static std::string summary;
  summary = SummaryMaker ? SummaryMaker(days) : std::string();
  return summary.c_str();
}

// Forgets the child the page names in Module.numbrinaForgetName (a plain
// call: the strings of the page's calls would need the runtime's helpers,
// which take a sleeping game for a call of their own that waits). Returns
// how many lines of the child were removed from the record, -1 on failure.
EMSCRIPTEN_KEEPALIVE int numbrina_forget() {
  const std::unique_ptr<char, decltype(&std::free)> name(numbrina_page_forget_name(), &std::free);
  return Forgetter && name ? Forgetter(name.get()) : -1;
}
}
