// The game in a web page: the page's canvas is its desktop, the page's
// working folder holds the data and the saved scores.
#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "DDrawDisplay.h"
#include "Dialogs.h"
#include "FileCommit.h"
#include "Numbrina.h"
#include "PageRecord.h"
#include "ProgramState.h"
#include "SysUtils.h"
#include "UAnswerRecord.h"
#include "UMainF.h"
#include "URecordForget.h"
#include "UHtml.h"
#include "UReportFile.h"
#include "WebBackend.h"
#include "Win1252.h"

namespace {

// The page's report of the last so many days (0: all), the class page first,
// each child one click away. A record that cannot be read gives a page that
// says why.
std::string PageReport(int days) {
  TReportOptions options;
  options.RecordPlace = RecordPlaceText();
  options.From = PeriodFromDaysBack(days);
  try {
    return WithOutOfMemoryAsPlatformError([&] { return ReportOfRecords({}, options); });
  } catch (const Exception& error) {
    std::string page = "<!doctype html><html lang=\"id\"><meta charset=\"utf-8\"><title>Laporan</title><p>";
    AppendEscaped(page, Win1252ToUtf8(error.Message()));
    return page + "</p></html>";
  }
}

// The summary for a spreadsheet of the last so many days; empty when the
// record cannot be read (the page says so).
std::string PageSummary(int days) {
  TReportOptions options;
  options.From = PeriodFromDaysBack(days);
  try {
    return WithOutOfMemoryAsPlatformError([&] { return SummaryOfRecords({}, options); });
  } catch (const Exception& error) {
    std::cerr << "numbrina: " << error.Message() << '\n';
    return "";
  }
}

// Forgets a child in the working folder's record at once; the record reaches
// the browser's storage at the game's next turn, as after an answer.
int PageForget(TBackend& backend, const std::string& name) {
  try {
    std::ifstream input(kRecordFileName, std::ios::binary);
    if (!input) return 0;
    const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    std::size_t removed = 0;
    const std::string kept = WithoutChild(text, name, removed);
    if (removed == 0) return 0;
    WriteTextFile(kRecordFileName, kept);
    backend.Post([] {
      try {
        CommitFile(kRecordFileName);
      } catch (const Exception& error) {
        if (Application) Application->ShowException(error);
      }
    });
    return static_cast<int>(removed);
  } catch (const Exception& error) {
    std::cerr << "numbrina: " << error.Message() << '\n';
    return -1;
  }
}

}  // namespace

// The page passes --latihan when practice mode is on for its site.
int main(int argc, char** argv) {
  // The browser's C library starts with a mask that takes every permission
  // away: a file the game creates could not be written again. A program
  // started natively gets 022.
  ::umask(022);
  std::unique_ptr<TBackend> backend;
  try {
    backend = CreateWebBackend();
  } catch (const Exception& error) {
    std::cerr << "numbrina: " << error.Message() << '\n';
    return 1;
  }
  const TPoint desktop = backend->DesktopSize();
  TDDrawDisplay::Instance().SetDesktopSize(desktop.X, desktop.Y);
  // The texts of the message boxes shown, for the page's state line.
  std::vector<std::string> boxTexts;
  SetWebStateReporter([&boxTexts] { return ProgramStateJson(false, boxTexts); });
  SetPageReportMaker(PageReport);
  SetPageSummaryMaker(PageSummary);
  SetPageForgetter([&backend](const std::string& name) { return PageForget(*backend, name); });
  TPlaySettings settings;
  for (int i = 1; i < argc; ++i) settings.Practice = settings.Practice || std::string(argv[i]) == "--latihan";
  {
    TNumbrinaProgram program(
        *backend,
        [&boxTexts](TApplication& app) {
          app.OnMessageBox = [&boxTexts](TMessageForm& box) { boxTexts.push_back(box.Text()); };
        },
        settings);
    program.Run();
    // The windows are freed with the program: the page keeps their last state.
    SetWebStateReporter([last = ProgramStateJson(true, boxTexts)] { return last; });
    // Without the game's loop a forgotten child could not reach the storage.
    SetPageReportMaker(PageReport);
    SetPageForgetter({});
  }
  ShowWebEndNotice();
  return 0;
}
