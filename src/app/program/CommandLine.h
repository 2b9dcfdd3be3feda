#pragma once
// The program's command line. The options set up the platform (the
// window's scale, full screen), or ask for the answer record's report or for
// a child's lines to be forgotten instead of a game; the game itself reads no
// command line.
//
//   numbrina [--scale N] [--fullscreen] [--latihan[=0|1]] [--kelas DIR|URL [--akun FILE] [--nama NAME]]
//   numbrina --report OUT.html [RECORD|DIR|URL...] [--akun FILE] [--from DATE] [--to DATE]
//   numbrina --summary OUT.csv [RECORD|DIR|URL...] [--akun FILE] [--from DATE] [--to DATE]
//   numbrina --open-report
//   numbrina --forget NAME
//   numbrina --help | --version
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct TCommandLine {
  enum class TAction { Play, Help, Version, Error, Report, OpenReport, Forget, Summary };
  TAction Action = TAction::Play;
  // The whole factor the windows are scaled by; 0: the largest that fits.
  int Scale = 0;
  bool Fullscreen = false;
  // Practice mode ("latihan") switched on or off for this run; none: as the
  // per-user settings file says.
  std::optional<bool> Practice;
  // Report: the page to write, and the record files to read (none: the play
  // folder's record).
  // Summary: the same, into a CSV file.
  std::string ReportFile;
  std::vector<std::string> RecordFiles;
  // Report, Summary: the period's first and last day, "YYYY-MM-DD"; empty: open.
  std::string From;
  std::string To;
  // The class folder the record is also sent to (a folder or a WebDAV
  // address), the file holding its account, the device's name; empty: the
  // per-user settings file's, if any. --report reads a WebDAV folder with
  // the account too.
  std::string ClassFolder;
  std::string ClassAccountFile;
  std::string DeviceName;
  // Forget: the child's name as typed.
  std::string ForgetName;
  // Error: what is wrong, for a message on standard error.
  std::string Error;
};

constexpr int MaxScale = 8;

// Reads the arguments after the program's name. "--scale N" and "--scale=N"
// take a whole factor from 1 to MaxScale; --report (and --summary) takes the
// file to write, then any number of record files, and --from DATE and --to
// DATE anywhere after it; --open-report and --forget NAME stand alone. --help and --version win over anything else that is valid.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

// Handles the command line as the program does: prints the help (standard
// output, 0), the version (standard output, 0) or the error with a hint
// (standard error, 2) and returns the exit code; -1 when the game should run
// or the program should carry out a record action (Report, OpenReport, Forget,
// Summary).
int AnswerCommandLine(const TCommandLine& commandLine, const std::string& version, std::ostream& out,
                      std::ostream& err);
