#pragma once
// The drawing engine's diagnostic log: every line is kept in memory and, while
// the log is enabled, the whole file is rewritten after each line, so the file
// always holds every line written so far.
#include <string>
#include <vector>

class TLog {
 public:
  // Nothing is written to disk until the first line (or destruction).
  TLog(std::string fileName, bool enabled);
  // Writes the file once more when enabled (an enabled log without lines leaves
  // an empty file). A destructor cannot raise: a failure of this last write is
  // reported on standard error. It loses nothing, since every Add has already
  // written every line or raised the file error itself.
  ~TLog();
  TLog(const TLog&) = delete;
  TLog& operator=(const TLog&) = delete;

  // Appends the line and rewrites the file: each line's bytes as they are,
  // followed by CR LF. A disabled log drops the line. The platform's file
  // error (EFCreateError, EWriteError) reaches the caller.
  void Add(const std::string& line);

  std::string FileName;
  std::vector<std::string> Lines;
  bool Enabled;

 private:
  void WriteFile() const;
};
