/*
 * Copies the device's record into the class folder in rounds run by a background task. Each round
 * applies the folder's forget list to the local record before it reads the months to put, so
 * removed lines are not sent again. The task's two callbacks write to standard error only when
 * sending changes between working and failing.
 */
#include "UClassSender.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <vector>

#include "FileSave.h"
#include "UClassFiles.h"
#include "UForgetList.h"
#include "URecordForget.h"

namespace {

// At most one round every few seconds; while rounds fail, the wait doubles
// up to five minutes.
constexpr std::chrono::milliseconds kRoundInterval{5000};
// Doubling from 5 s passes 10, 20, 40, 80 and 160 s; the next step, 320 s, would exceed this
// limit.
constexpr std::chrono::milliseconds kLongestRetryWait{300000};

}  // namespace

TClassSender::TClassSender(std::unique_ptr<TClassFolder> folder, std::string recordFile, std::string device,
                           std::string deviceName, std::mutex& recordLock)
    : FFolder(std::move(folder)),
      RecordFile(std::move(recordFile)),
      Device(std::move(device)),
      DeviceName(std::move(deviceName)),
      RecordLock(recordLock) {}

bool TClassSender::TakeForgetList() {
  std::string list;
  if (!FFolder->TryGet(kForgetListName, list)) return false;
  std::string taken;
  if (std::ifstream input(kTakenForgetListFile, std::ios::binary); input)
    taken.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
  std::set<std::string> takenLines;
  for (const TForgetEntry& entry : ParseForgetList(taken)) takenLines.insert(entry.Line);
  bool removed = false;
  for (const TForgetEntry& entry : ParseForgetList(list)) {
    if (takenLines.count(entry.Line)) continue;
    {
      std::lock_guard<std::mutex> guard(RecordLock);
      // The call stands left of || so that it still runs when an earlier entry has already set
      // removed.
      removed = ForgetChild(RecordFile, entry.Name) > 0 || removed;
    }
    // Noted only after the removal returned: an entry whose removal raised is not in the file and
    // is tried again next round.
    taken += entry.Line + "\r\n";
    ReplaceFileContent(kTakenForgetListFile, std::vector<std::uint8_t>(taken.begin(), taken.end()));
  }
  return removed;
}

void TClassSender::SendRound() {
  if (TakeForgetList()) EveryMonthDue = true;
  const std::vector<TMonthText> months =
      EveryMonthDue ? AllMonthsOf(RecordFile, Device) : RecentMonthsOf(RecordFile, Device);
  for (const TMonthText& month : months) FFolder->Put(MonthFileName(Device, month.Month), month.Text);
  // Reached only when no put raised; otherwise the flag stays set and the next round puts every
  // month again.
  EveryMonthDue = false;
  if (!NameSent && !DeviceName.empty()) {
    FFolder->Put(DeviceNameFileName(Device), DeviceName + "\n");
    NameSent = true;
  }
}

// Task is the last member, so its callbacks find Sender, Lock and FailureSaid already built; the
// comma runs Sent only after SendRound has returned without raising.
TClassSending::TClassSending(const TPlaySettings& settings, const std::string& recordFile, const std::string& device,
                             std::mutex& recordLock)
    : Sender(OpenClassFolder(settings.ClassFolder, settings.ClassAccountFile), recordFile, device,
             settings.DeviceName, recordLock),
      Task([this] { Sender.SendRound(), Sent(); }, [this](const std::exception& error) { Failed(error); },
           kRoundInterval, kLongestRetryWait) {}

TClassSending::~TClassSending() { Task.Stop(); }

void TClassSending::Failed(const std::exception& error) {
  std::lock_guard<std::mutex> guard(Lock);
  if (FailureSaid) return;
  FailureSaid = true;
  std::cerr << "numbrina: the record could not be sent to the class folder " << Sender.Folder().Place() << ": "
            << error.what() << "; it is kept and sent again later\n";
}

void TClassSending::Sent() {
  std::lock_guard<std::mutex> guard(Lock);
  if (!FailureSaid) return;
  FailureSaid = false;
  std::cerr << "numbrina: the record reaches the class folder " << Sender.Folder().Place() << " again\n";
}
