// The main screen's part in the answer record: each scored answer of the
// current player is appended to it, and F2 opens the report made from it.
#include <filesystem>
#include <iostream>

#include "ShellAPI.h"
#include "SysUtils.h"
#include "UClassReport.h"
#include "UClassSender.h"
#include "UMainF.h"
#include "UReportFile.h"
#include "UReportPractice.h"
#include "URecordReader.h"
#include "Win1252.h"

namespace {

// The record's line of a scored answer; the record fills id, device and time.
TAnswerRecord RecordOf(const TScoredAnswer& answer, const std::string& name) {
  TAnswerRecord record;
  record.Name = Win1252ToUtf8(name);
  record.Range = answer.Range;
  record.IsDivision = answer.IsDivision;
  record.First = answer.First;
  record.Second = answer.Second;
  record.Expected = answer.Expected;
  record.Typed = answer.Typed;
  record.Right = answer.Right;
  record.Milliseconds = answer.Milliseconds;
  record.Column = answer.Column;
  record.TimedFromReady = answer.TimedFromReady;
  record.Practice = answer.Practice;
  return record;
}

// The records practice mode learns a child's answers from: the play folder's,
// when there is one yet.
std::vector<std::string> PracticeRecordFiles() {
  std::vector<std::string> files;
  if (std::filesystem::exists(kRecordFileName)) files.push_back(kRecordFileName);
  return files;
}

// Adds the lines of a class folder of the file system (a share or a synced
// folder that holds the other computers' files too), its forgotten children
// left out, so that practice knows what a child answered on any computer of
// the class. A WebDAV folder is not read: its device account may only write.
// What cannot be read there is said on standard error, never in a box: the
// local record alone still serves.
void AddClassFolderLines(const std::string& place, TRecordSet& record) {
  if (place.empty() || IsWebAddress(place)) return;
  try {
    TRecordSet folderLines;
    TClassFolderNotes notes;
    ReadClassFolder(*OpenClassFolder(place, ""), folderLines, notes);
    for (const TRecordLine& line : folderLines.Lines)
      if (!IsForgotten(folderLines.NameOf(line), line.Utc, notes.Forgotten)) record.AddFrom(folderLines, line);
  } catch (const Exception& error) {
    std::cerr << "numbrina: " << error.Message() << '\n';
  }
}

}  // namespace

std::unique_ptr<TPracticeScheduler> TMainF::PracticeFor(std::int32_t range) {
  if (!Settings.Practice || !TPracticeScheduler::Covers(range) || !Roster || Roster->Count() == 0) return nullptr;
  auto scheduler = std::make_unique<TPracticeScheduler>(range);
  try {
    WithOutOfMemoryAsPlatformError([&] {
      TRecordSet record = ReadRecordFiles(PracticeRecordFiles());
      AddClassFolderLines(Settings.ClassFolder, record);
      const std::string name = Win1252ToUtf8(Roster->Items(Roster->Current).Name);
      for (const TPracticeAnswer& answer : PracticeAnswersOf(record, name)) scheduler->Observe(answer);
    });
  } catch (const std::exception& error) {
    ReportOnce(error, PracticeFailureReported);
  }
  return scheduler;
}

void TMainF::RecordAnswer(const TScoredAnswer& answer) {
  if (!Roster || Roster->Count() == 0) return;
  try {
    WithOutOfMemoryAsPlatformError([&] {
      const std::lock_guard<std::mutex> guard(RecordLock);
      Record.Append(RecordOf(answer, Roster->Items(Roster->Current).Name));
    });
  } catch (const std::exception& error) {
    ReportOnce(error, RecordFailureReported);
    return;
  }
  SendToClassFolder();
}

void TMainF::SendToClassFolder() {
  if (Settings.ClassFolder.empty()) return;
  try {
    if (!ClassSending) ClassSending = std::make_unique<TClassSending>(Settings, Record.FileName(), Record.Device(), RecordLock);
    ClassSending->AnswerRecorded();
  } catch (const std::exception& error) {
    // A class folder that cannot be opened (its account file refused) is said
    // once, where the adult who set it up looks, never in the child's way.
    if (ClassFolderFailureSaid) return;
    ClassFolderFailureSaid = true;
    std::cerr << "numbrina: " << error.what() << '\n';
  }
}

void TMainF::OpenReport() {
  TReportOptions options;
  options.RecordPlace = RecordPlaceText();
  const int selected = ListBox1.ItemIndex();
  if (selected >= 0 && selected < Roster->Count()) options.FirstChild = Win1252ToUtf8(Roster->Items(selected).Name);
  else if (Roster->Count() > 0) options.FirstChild = Win1252ToUtf8(Roster->Items(Roster->Current).Name);
  WithOutOfMemoryAsPlatformError([&] { WriteReportFile(kReportFileName, ReportOfRecords({}, options), {}); });
  const std::string address = Utf8ToWin1252(std::filesystem::absolute(kReportFileName).string());
  const HINSTANCE result = ShellExecute(Handle(), "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  if (result <= 32) throw Exception(ShellExecuteErrorText(result));
}
