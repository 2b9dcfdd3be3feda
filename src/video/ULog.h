#pragma once
// The drawing engine's diagnostic log: every line is kept in memory and, while
// the log is enabled, appended to the file at once, so the file always holds
// every line written so far. A diagnostic log never stops the game: when its
// file cannot be created or written, the failure is reported once and the log
// switches itself off.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Exception;
class TFileStream;

// The size past which a log writes one last line saying it stops, and then no
// more: far above a showing's own lines, it bounds a log that a fault fills
// with one line per frame.
constexpr std::int64_t kLogMaxBytes = 4 * 1024 * 1024;

class TLog {
 public:
  // Nothing is written to disk until the first line (or destruction).
  TLog(std::string fileName, bool enabled);
  // Closes the file; an enabled log without lines leaves an empty file.
  // Raises nothing: a failure goes to OnFailure as in Add.
  ~TLog();
  TLog(const TLog&) = delete;
  TLog& operator=(const TLog&) = delete;

  // Appends the line to the list and to the file: the line's bytes as they
  // are, followed by CR LF. The first line creates the file anew. A disabled
  // log drops the line. Raises nothing: when the file cannot be created or
  // written, the log is disabled and OnFailure receives the platform's error
  // (without a handler the error is written to standard error). A line that
  // would take the file past kLogMaxBytes is replaced by a last line saying
  // the log stops there; later lines are dropped.
  void Add(const std::string& line);

  std::string FileName;
  std::vector<std::string> Lines;
  bool Enabled;
  // Told once, when the log fails and switches itself off.
  std::function<void(const Exception& error)> OnFailure;

 private:
  void Append(const std::string& line);
  void Fail(const Exception& error);
  template <class Step>
  void Guarded(Step&& step);

  std::unique_ptr<TFileStream> File;  // open from the first line on
  std::int64_t Written = 0;
  bool Full = false;
};
