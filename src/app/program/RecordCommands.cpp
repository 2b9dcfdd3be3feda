/*
 * Carries out the record actions of a parsed command line and turns a platform Exception into a
 * message and exit code 1. RunRecordCommand picks one helper by the action. Each helper enters the
 * play folder before it uses the record by its plain name, and prints its line of success only
 * after the work is done.
 */
#include "RecordCommands.h"

#include <filesystem>
#include <ostream>

#include "ClassFolder.h"
#include "PlayFolder.h"
#include "ShellAPI.h"
#include "SysUtils.h"
#include "UAnswerRecord.h"
#include "UClassReport.h"
#include "URecordForget.h"
#include "UReportFile.h"
#include "UTimeStamp.h"
#include "Win1252.h"

namespace {

namespace fs = std::filesystem;

// Files named on the command line are the caller's, relative to the folder
// the program was started in, which entering the play folder leaves.
std::string Absolute(const std::string& path) { return fs::absolute(path).string(); }

// The period of the command line; a date that does not exist is refused.
void SetPeriod(const TCommandLine& commandLine, TReportOptions& options) {
  // The parser checked only the form of a date, so "2024-02-31" gets this far. Both dates are
  // tested before either is stored, and an empty one leaves that end open.
  for (const std::string* date : {&commandLine.From, &commandLine.To}) {
    std::int32_t day = 0;
    if (!date->empty() && !ParseDay(*date, day)) throw Exception("there is no day " + *date);
  }
  options.From = commandLine.From;
  options.To = commandLine.To;
}

void WriteReport(const TCommandLine& commandLine, std::ostream& out) {
  std::vector<std::string> records;
  // Must be done before EnterPlayFolder, like the two paths below. Web addresses stay as typed,
  // since making them absolute would treat them as local paths.
  for (const std::string& file : commandLine.RecordFiles) records.push_back(IsWebAddress(file) ? file : Absolute(file));
  const std::string accountFile = commandLine.ClassAccountFile.empty() ? "" : Absolute(commandLine.ClassAccountFile);
  const std::string page = Absolute(commandLine.ReportFile);
  EnterPlayFolder();
  TReportOptions options;
  SetPeriod(commandLine, options);
  options.RecordPlace = records.empty() ? RecordPlaceText() : "";
  // Joins the names with a comma, giving "/a/x.csv, /b/y.csv" for two files.
  for (const std::string& file : records) options.RecordPlace += (options.RecordPlace.empty() ? "" : ", ") + file;
  const bool summary = commandLine.Action == TCommandLine::TAction::Summary;
  // Without named files the play folder's record is read, and the account file plays no part.
  const std::string text = records.empty() ? (summary ? SummaryOfRecords(records, options) : ReportOfRecords(records, options))
                                           : (summary ? SummaryOfSources(records, accountFile, options)
                                                      : ReportOfSources(records, accountFile, options));
  WriteReportFile(page, text, records);
  out << "numbrina: " << (summary ? "summary" : "report") << " written to " << page << '\n';
}

void OpenReport(std::ostream& out) {
  EnterPlayFolder();
  TReportOptions options;
  options.RecordPlace = RecordPlaceText();
  WriteReportFile(kReportFileName, ReportOfRecords({}, options), {});
  const std::string page = Absolute(kReportFileName);
  const HINSTANCE result = ShellExecute(nullptr, "open", Utf8ToWin1252(page).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecute signals success by a value above 32; anything up to that is an error code.
  if (result <= 32) throw Exception(ShellExecuteErrorText(result) + " (" + page + ")");
  out << "numbrina: report opened: " << page << '\n';
}

void Forget(const std::string& name, std::ostream& out) {
  EnterPlayFolder();
  // The record's name is relative, so entering the play folder has to come first.
  const std::size_t removed = ForgetChild(kRecordFileName, name);
  out << "numbrina: " << removed << (removed == 1 ? " answer" : " answers") << " of " << name << " removed from "
      << Absolute(kRecordFileName) << '\n';
}

}  // namespace

int RunRecordCommand(const TCommandLine& commandLine, std::ostream& out, std::ostream& err) {
  try {
    WithOutOfMemoryAsPlatformError([&] {
      switch (commandLine.Action) {
        case TCommandLine::TAction::Report:
        case TCommandLine::TAction::Summary: WriteReport(commandLine, out); break;
        case TCommandLine::TAction::OpenReport: OpenReport(out); break;
        case TCommandLine::TAction::Forget: Forget(commandLine.ForgetName, out); break;
        // Other actions do nothing here and end with 0.
        default: break;
      }
    });
  } catch (const Exception& error) {
    err << "numbrina: " << error.Message() << '\n';
    return 1;
  }
  return 0;
}
