/*
 * Turns the argument list into one TCommandLine and answers the cases that need no game. The
 * parser walks the arguments once from left to right and returns at the first mistake, so a result
 * is either complete or an Error with its message. Order matters: the period options and plain
 * file names are accepted only once --report or --summary has been seen. AnswerCommandLine then
 * prints help, version or error and gives an exit code, or gives -1 to let the caller carry on.
 */
#include "CommandLine.h"

#include <charconv>
#include <ostream>

namespace {

// A whole factor 1..MaxScale, or 0 when the text is none.
int ParseScale(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading space or plus sign and sets error on overflow. It stops at the
  // first character that is no digit, so the test of at against end refuses "4x", which would
  // otherwise count as 4. "9" parses but exceeds MaxScale, and gives 0 as well.
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || value < 1 || value > MaxScale) return 0;
  return value;
}

// "YYYY-MM-DD" with a month 1-12 and a day 1-31 (whether the day exists is
// for the report to tell).
bool LooksLikeDate(const std::string& text) {
  // The length comes first because the fixed positions below are read without another check.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // Positions 4 and 7 are left out, being the dashes just tested.
  for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (text[i] < '0' || text[i] > '9') return false;
  // "2024-13-05" gives month 13 and is refused; "2024-02-31" passes, as no calendar is consulted
  // here.
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  const int day = (text[8] - '0') * 10 + (text[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Starts from a fresh TCommandLine, so nothing parsed before the mistake reaches the caller.
TCommandLine Failed(std::string error) {
  TCommandLine failed;
  failed.Action = TCommandLine::TAction::Error;
  failed.Error = std::move(error);
  return failed;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine result;
  // Only noted during the loop and applied after it, so that a later mistake can still turn the
  // result into an Error.
  bool help = false, version = false;
  TCommandLine::TAction recordAction = TCommandLine::TAction::Play;
  // Claims the single record action. Play stands for "none chosen yet"; a second claim returns
  // false, even when it repeats the same option.
  const auto chooseRecordAction = [&recordAction](TCommandLine::TAction action) {
    const bool free = recordAction == TCommandLine::TAction::Play;
    if (free) recordAction = action;
    return free;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--report" || arg == "--summary" || arg == "--forget") {
      const bool forget = arg == "--forget";
      if (!chooseRecordAction(forget            ? TCommandLine::TAction::Forget
                              : arg == "--report" ? TCommandLine::TAction::Report
                                                  : TCommandLine::TAction::Summary))
        return Failed("only one of --report, --summary, --open-report and --forget at a time");
      // Whatever follows is taken as the value, even when it starts with a dash; only a missing or
      // empty one is refused. The ++i below consumes it, so the loop does not read it again as an
      // option.
      if (i + 1 >= args.size() || args[i + 1].empty())
        return Failed(forget ? "option --forget needs a name" : "option " + arg + " needs the file to write");
      (forget ? result.ForgetName : result.ReportFile) = args[++i];
    } else if (arg == "--from" || arg == "--to") {
      // Looks at the action chosen so far, which is why "--from 2024-01-01 --report out.html"
      // fails while the other order works.
      if (recordAction != TCommandLine::TAction::Report && recordAction != TCommandLine::TAction::Summary)
        return Failed("option " + arg + " goes after --report or --summary");
      // The bounds test must stay first, since it guards the read of args[i + 1].
      if (i + 1 >= args.size() || !LooksLikeDate(args[i + 1]))
        return Failed("option " + arg + " needs a date YYYY-MM-DD");
      (arg == "--from" ? result.From : result.To) = args[++i];
    } else if (arg == "--kelas" || arg == "--akun" || arg == "--nama") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return Failed("option " + arg + " needs a value");
      (arg == "--kelas" ? result.ClassFolder : arg == "--akun" ? result.ClassAccountFile : result.DeviceName) =
          args[++i];
    } else if (arg == "--open-report") {
      if (!chooseRecordAction(TCommandLine::TAction::OpenReport))
        return Failed("only one of --report, --summary, --open-report and --forget at a time");
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--fullscreen") {
      result.Fullscreen = true;
    } else if (arg == "--latihan" || arg == "--latihan=1" || arg == "--latihan=0") {
      // Setting the optional at all overrides the settings file, so "--latihan=0" differs from
      // leaving the option out.
      result.Practice = arg != "--latihan=0";
    } else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
      // rfind from position 0 is a prefix test, so "--scales" is not matched and ends as an
      // unknown option.
      std::string value;
      if (arg == "--scale") {
        if (i + 1 >= args.size()) return Failed("option --scale needs a number");
        value = args[++i];
      } else {
        // "--scale=" is 8 characters long: "--scale=3" leaves "3", and "--scale=" leaves an empty
        // text that ParseScale refuses.
        value = arg.substr(8);
      }
      result.Scale = ParseScale(value);
      // 0 is also the default that asks for the largest fitting factor. Returning here keeps a bad
      // number, or a typed 0, from being taken for that.
      if (result.Scale == 0)
        return Failed("--scale takes a whole number from 1 to " + std::to_string(MaxScale) + ", not '" + value + "'");
    } else if (!arg.empty() && arg[0] == '-') {
      // The empty test guards arg[0]. An empty argument goes on to the branches below and is
      // treated like a file name.
      return Failed("unknown option '" + arg + "'");
    } else if (recordAction == TCommandLine::TAction::Report || recordAction == TCommandLine::TAction::Summary) {
      // Options may stand between the files, as each plain argument is added on its own.
      result.RecordFiles.push_back(arg);
    } else {
      return Failed("unexpected argument '" + arg + "'");
    }
  }
  // Help beats version, and both beat a record action: "--report out.html --help" prints the help
  // and writes no report.
  if (help) result.Action = TCommandLine::TAction::Help;
  else if (version) result.Action = TCommandLine::TAction::Version;
  else result.Action = recordAction;
  return result;
}

// The upper limit is taken from MaxScale, so the text follows the constant that ParseScale checks.
std::string UsageText() {
  return "Usage: numbrina [OPTION]...\n"
         "Numbrina, a game for learning multiplication and division.\n"
         "It plays in the current folder, which holds its data.\n"
         "\n"
         "  --scale N      show the windows N times their size (a whole number from 1 to " +
         std::to_string(MaxScale) +
         ");\n"
         "                 by default the largest factor that fits the screen\n"
         "  --fullscreen   play on a black full screen, the windows at their place\n"
         "  --latihan      practice mode: the times-table facts a child does not know\n"
         "                 yet come back until they are answered quickly (--latihan=0:\n"
         "                 off); for every run: \"latihan = 1\" in\n"
         "                 ~/.config/numbrina/numbrina.conf\n"
         "  --kelas DIR|URL\n"
         "                 also copy this computer's record into the class folder DIR\n"
         "                 (a synced folder or a share) or URL (WebDAV on the\n"
         "                 school's web server), a file per month\n"
         "  --akun FILE    the class folder's account at URL, \"user:password\" in a\n"
         "                 file only its owner may read\n"
         "  --nama NAME    this computer's name on the class report, e.g. \"Komputer 3\"\n"
         "                 (the three also in ~/.config/numbrina/numbrina.conf:\n"
         "                 kelas = ..., akun = ..., nama = ...)\n"
         "\n"
         "Every answer is kept in the play folder's record, RIWAYAT.CSV, which only\n"
         "reports read; nothing leaves this computer but to a class folder (--kelas).\n"
         "  --report OUT.html [RECORD|DIR|URL...]\n"
         "                 write the report for parents and teachers into OUT.html\n"
         "                 from the play folder's record, or from the record files\n"
         "                 named (e.g. of several computers: an answer counts once)\n"
         "                 and every record of a class folder (URL: with --akun),\n"
         "                 and exit\n"
         "  --summary OUT.csv [RECORD...]\n"
         "                 write one row per child and fact (times asked, right,\n"
         "                 last answer, state, median time) into OUT.csv, for a\n"
         "                 spreadsheet, from the same records, and exit\n"
         "  --from DATE, --to DATE\n"
         "                 (after --report or --summary) count only the answers\n"
         "                 from or up to that day, YYYY-MM-DD\n"
         "  --open-report  write the report into the play folder (LAPORAN.HTML),\n"
         "                 open it in the desktop's browser and exit\n"
         "  --forget NAME  remove every answer of the child NAME from the play\n"
         "                 folder's record and exit\n"
         "\n"
         "  --help         show this help and exit\n"
         "  --version      show the version and exit\n";
}

int AnswerCommandLine(const TCommandLine& commandLine, const std::string& version, std::ostream& out,
                      std::ostream& err) {
  switch (commandLine.Action) {
    case TCommandLine::TAction::Help: out << UsageText(); return 0;
    case TCommandLine::TAction::Version: out << "numbrina " << version << '\n'; return 0;
    case TCommandLine::TAction::Error:
      err << "numbrina: " << commandLine.Error << "\nTry 'numbrina --help' for more information.\n";
      return 2;
    // Naming the remaining actions instead of using a default lets a compiler warn when a new one
    // is left out.
    case TCommandLine::TAction::Play:
    case TCommandLine::TAction::Report:
    case TCommandLine::TAction::OpenReport:
    case TCommandLine::TAction::Forget:
    case TCommandLine::TAction::Summary: break;
  }
  return -1;
}
