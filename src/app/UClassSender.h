#pragma once
// Sending the device's record to its class folder (ClassFolder.h), beside the
// record writer: after answers are recorded, the device's recent month files
// ("<device>-<YYYY-MM>.csv", UClassFiles.h) are copied whole into the folder,
// on a thread of their own, at most every few seconds, retried with a growing
// wait while they fail; once a run, its name file too. A failure is said once
// on standard error (and again when sending works again), never in a box in
// the child's way; the last round is sent when the game ends.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "BackgroundTask.h"
#include "ClassFolder.h"
#include "PlaySettings.h"

// The file beside the record that keeps the forget list's entries this
// device has taken (UForgetList.h), one a line.
inline constexpr const char* kTakenForgetListFile = "LUPAKAN.TXT";

// One round of sending, on the caller's thread.
class TClassSender {
 public:
  // recordLock is held while the record is rewritten here (a child
  // forgotten), as the record's writer holds it while it appends.
  TClassSender(std::unique_ptr<TClassFolder> folder, std::string recordFile, std::string device,
               std::string deviceName, std::mutex& recordLock);
  // Takes the folder's forget list (the children of new entries leave the
  // record, and every month file is then put again); puts the device's newest
  // month file and the one before (where the record holds lines of them)
  // into the folder, and its name file until one was put. Raises the
  // platform's error.
  void SendRound();
  const TClassFolder& Folder() const { return *FFolder; }

 private:
  // Whether an entry not taken before removed lines from the record.
  bool TakeForgetList();

  std::unique_ptr<TClassFolder> FFolder;
  std::string RecordFile;
  std::string Device;
  std::string DeviceName;
  std::mutex& RecordLock;
  bool NameSent = false;
  bool EveryMonthDue = false;
};

// The rounds of a run, in the background.
class TClassSending {
 public:
  // Opens the class folder of the settings (raises as OpenClassFolder does).
  TClassSending(const TPlaySettings& settings, const std::string& recordFile, const std::string& device,
                std::mutex& recordLock);
  // Sends the round still due, if any, before it ends.
  ~TClassSending();
  TClassSending(const TClassSending&) = delete;
  TClassSending& operator=(const TClassSending&) = delete;

  // A line was appended to the record.
  void AnswerRecorded() { Task.Poke(); }

 private:
  void Failed(const std::exception& error);
  void Sent();

  TClassSender Sender;
  std::mutex Lock;
  bool FailureSaid = false;
  TBackgroundTask Task;
};
