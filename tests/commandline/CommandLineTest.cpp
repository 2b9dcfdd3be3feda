// The command line: what each set of arguments asks for, and what the program
// prints and returns for help, version and mistakes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

#include "CommandLine.h"

namespace {

using TAction = TCommandLine::TAction;

// Each row gives the arguments and what ParseCommandLine must make of them. Scale 0 means that no
// --scale was given; it cannot be mistaken for a typed value, because "--scale 0" is an error. A
// repeated option takes its last value (1, then 8, gives 8), --help wins over an earlier
// --version, and an unknown option wins even over --help.
TEST(CommandLine, ArgumentsAreReadIntoTheirSettings) {
  const struct {
    std::vector<std::string> args;
    TAction action;
    int scale;
    bool fullscreen;
    const char* error;  // a part of the message
  } cases[] = {
      {{}, TAction::Play, 0, false, ""},
      {{"--scale", "3"}, TAction::Play, 3, false, ""},
      {{"--scale=2", "--fullscreen"}, TAction::Play, 2, true, ""},
      {{"--fullscreen"}, TAction::Play, 0, true, ""},
      {{"--scale", "1", "--scale", "8"}, TAction::Play, 8, false, ""},
      {{"--help"}, TAction::Help, 0, false, ""},
      {{"-h"}, TAction::Help, 0, false, ""},
      {{"--version"}, TAction::Version, 0, false, ""},
      {{"--version", "--help"}, TAction::Help, 0, false, ""},
      {{"--scale", "2", "--version"}, TAction::Version, 2, false, ""},
      {{"--scale"}, TAction::Error, 0, false, "--scale needs a number"},
      {{"--scale", "0"}, TAction::Error, 0, false, "'0'"},
      {{"--scale", "9"}, TAction::Error, 0, false, "from 1 to 8"},
      {{"--scale", "2x"}, TAction::Error, 0, false, "'2x'"},
      {{"--scale", "-1"}, TAction::Error, 0, false, "'-1'"},
      {{"--scale="}, TAction::Error, 0, false, "''"},
      {{"--scale", "1.5"}, TAction::Error, 0, false, "'1.5'"},
      {{"--bogus"}, TAction::Error, 0, false, "unknown option '--bogus'"},
      {{"--help", "--bogus"}, TAction::Error, 0, false, "unknown option"},
      {{"--Fullscreen"}, TAction::Error, 0, false, "unknown option"},
      {{"-"}, TAction::Error, 0, false, "unknown option '-'"},
      {{"game.dat"}, TAction::Error, 0, false, "unexpected argument 'game.dat'"},
  };
  for (const auto& c : cases) {
    std::string line;
    // The arguments joined by spaces name the row in a failure message, since the checks below are
    // the same for each row.
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const TCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.Action, c.action);
    // For an error only a part of the message is compared; the scale and fullscreen columns of
    // such rows are fillers and are not checked.
    if (c.action == TAction::Error) {
      EXPECT_NE(parsed.Error.find(c.error), std::string::npos) << parsed.Error;
    } else {
      // Checked for Help and Version too: "--scale 2 --version" must still report a scale of 2.
      EXPECT_EQ(parsed.Scale, c.scale);
      EXPECT_EQ(parsed.Fullscreen, c.fullscreen);
    }
  }
}

// Covers the actions that work on records instead of playing. Two of them in one line are refused,
// even the same one twice, and --from is refused when it comes before --report. Record files may
// stand after a period option: "--report out.html --to 2026-12-31 a.csv" still takes a.csv as a
// record. The last rows cover the class folder options, each of which needs a value that is not
// empty.
TEST(CommandLine, RecordActionsTakeTheirArgumentsAndStandAlone) {
  const struct {
    std::vector<std::string> args;
    TAction action;
    std::string reportFile;
    std::vector<std::string> records;
    // The name is kept even when another action wins: "--forget Budi --help" asks for Help with
    // the name still set to Budi.
    std::string name;
    const char* error;
  } cases[] = {
      {{"--report", "out.html"}, TAction::Report, "out.html", {}, "", ""},
      {{"--report", "out.html", "a.csv", "b.csv"}, TAction::Report, "out.html", {"a.csv", "b.csv"}, "", ""},
      {{"--open-report"}, TAction::OpenReport, "", {}, "", ""},
      {{"--forget", "Budi"}, TAction::Forget, "", {}, "Budi", ""},
      {{"--forget", "Budi", "--help"}, TAction::Help, "", {}, "Budi", ""},
      {{"--report"}, TAction::Error, "", {}, "", "needs the file to write"},
      {{"--forget"}, TAction::Error, "", {}, "", "needs a name"},
      {{"--forget", ""}, TAction::Error, "", {}, "", "needs a name"},
      {{"--forget", "Budi", "Siti"}, TAction::Error, "", {}, "", "unexpected argument 'Siti'"},
      {{"--report", "out.html", "--forget", "Budi"}, TAction::Error, "", {}, "", "only one of"},
      {{"--open-report", "--open-report"}, TAction::Error, "", {}, "", "only one of"},
      {{"--report", "out.html", "--nope"}, TAction::Error, "", {}, "", "unknown option '--nope'"},
      {{"--summary", "out.csv", "a.csv", "--from", "2026-11-01", "--to", "2026-12-31"}, TAction::Summary, "out.csv",
       {"a.csv"}, "", ""},
      {{"--report", "out.html", "--to", "2026-12-31", "a.csv"}, TAction::Report, "out.html", {"a.csv"}, "", ""},
      {{"--summary"}, TAction::Error, "", {}, "", "--summary needs the file to write"},
      {{"--summary", "x.csv", "--report", "y.html"}, TAction::Error, "", {}, "", "only one of"},
      {{"--from", "2026-11-01", "--report", "out.html"}, TAction::Error, "", {}, "", "goes after --report"},
      {{"--report", "out.html", "--from", "1/11/2026"}, TAction::Error, "", {}, "", "needs a date YYYY-MM-DD"},
      {{"--report", "out.html", "--to"}, TAction::Error, "", {}, "", "needs a date YYYY-MM-DD"},
      {{"--report", "out.html", "https://s.example/kelas/5a/", "--akun", "guru"}, TAction::Report, "out.html",
       {"https://s.example/kelas/5a/"}, "", ""},
      {{"--kelas"}, TAction::Error, "", {}, "", "--kelas needs a value"},
      {{"--kelas", "/mnt/5a", "--akun"}, TAction::Error, "", {}, "", "--akun needs a value"},
      {{"--nama", ""}, TAction::Error, "", {}, "", "--nama needs a value"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const TCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.Action, c.action);
    if (c.action == TAction::Error) {
      EXPECT_NE(parsed.Error.find(c.error), std::string::npos) << parsed.Error;
    } else {
      EXPECT_EQ(parsed.ReportFile, c.reportFile);
      EXPECT_EQ(parsed.RecordFiles, c.records);
      EXPECT_EQ(parsed.ForgetName, c.name);
    }
  }
  // The table has no columns for the period, so both dates are checked here, as the text that was
  // typed.
  const TCommandLine period = ParseCommandLine({"--report", "o.html", "--from", "2026-11-01", "--to", "2026-12-31"});
  EXPECT_EQ(period.From, "2026-11-01");
  EXPECT_EQ(period.To, "2026-12-31");
  // The class folder options choose no action of their own: the result is still Play, with the
  // three values stored beside it.
  const TCommandLine play = ParseCommandLine({"--kelas", "/mnt/5a", "--akun", "akun", "--nama", "Komputer 3"});
  EXPECT_EQ(play.Action, TAction::Play);
  EXPECT_EQ(play.ClassFolder, "/mnt/5a");
  EXPECT_EQ(play.ClassAccountFile, "akun");
  EXPECT_EQ(play.DeviceName, "Komputer 3");
}

// What one run of the program left behind. ExitCode stays -1 when the run could not be started, so
// it matches none of the codes 0, 1 and 2 that the tests expect.
struct TProgramRun {
  int ExitCode = -1;
  std::string Out, Err;
};

// Runs the program with the arguments, with no display: the answers to the
// command line come before any window would open.
TProgramRun RunProgram(const std::string& args, const std::string& folder = ".") {
  // mkstemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char errName[] = "/tmp/numbrina-cli-XXXXXX";
  const int errFd = mkstemp(errName);
  // Only the name is needed: the shell opens the file again for "2>". Standard error needs a place
  // of its own because popen hands back standard output alone.
  close(errFd);
  // The cd comes first, so the program plays in that folder and relative names in args are
  // resolved there; the error file has an absolute name and is not affected. The folder is put in
  // single quotes and must not contain one. args is not quoted, so the shell splits it: "--scale
  // 0" arrives as two arguments. A run that hangs is ended by timeout after 20 seconds and gives
  // exit code 124, which fails the checks instead of blocking the tests.
  const std::string command = "cd '" + folder + "' && timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(NUMBRINA_GAME) + " " + args +
                              " 2>" + errName + " </dev/null";
  TProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer{};
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.Out.append(buffer.data(), n);
  // pclose waits for the shell and returns a wait status, not an exit code, so it has to be taken
  // apart. The output was read to its end before this; a program still writing to a closed pipe
  // could be ended by a signal.
  const int status = pclose(pipe);
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after pclose, when the program has ended and its error text is complete.
  FILE* err = fopen(errName, "r");
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), err)) run.Err.append(buffer.data(), n);
  fclose(err);
  remove(errName);
  return run;
}

// Runs the real program, so that its exit codes and streams are tested together with the parsing:
// 0 for an answer, 2 for a mistake in the arguments, 1 for a run that fails later.
TEST(CommandLine, TheProgramAnswersHelpVersionAndMistakesWithTheirExitCodes) {
  const TProgramRun help = RunProgram("--help");
  EXPECT_EQ(help.ExitCode, 0);
  // Compared as a whole, so an extra line on standard output, before or after the usage text,
  // fails the test.
  EXPECT_EQ(help.Out, UsageText());
  EXPECT_NE(help.Out.find("--fullscreen"), std::string::npos);
  EXPECT_TRUE(help.Err.empty());

  const TProgramRun version = RunProgram("--version");
  EXPECT_EQ(version.ExitCode, 0);
  // rfind with position 0 can match only at the very start, so a result of 0 means that the text
  // begins with this prefix. The version itself is left open.
  EXPECT_EQ(version.Out.rfind("numbrina ", 0), 0u) << version.Out;
  EXPECT_EQ(version.Out.back(), '\n');

  // Each string is split by the shell, so the second is an option with a bad value and the third
  // an option with none.
  for (const char* wrong : {"--bogus", "--scale 0", "--scale", "extra"}) {
    SCOPED_TRACE(wrong);
    const TProgramRun run = RunProgram(wrong);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Out.empty());
    EXPECT_EQ(run.Err.rfind("numbrina: ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find("--help"), std::string::npos) << "a hint where to look";
  }
  // Valid options go on to open the display, which is missing here.
  const TProgramRun noDisplay = RunProgram("--scale 2");
  // Code 1 and not 2: the arguments were accepted and the run failed afterwards, which shows that
  // parsing let "--scale 2" through.
  EXPECT_EQ(noDisplay.ExitCode, 1);
  EXPECT_NE(noDisplay.Err.find("no display"), std::string::npos) << noDisplay.Err;
}

// Calls AnswerCommandLine directly, with string streams in place of the program's own. The result
// is the exit code, or -1 when there is nothing to answer and the caller should go on to the game.
TEST(CommandLine, TheAnswersGoToTheirStreams) {
  std::ostringstream out, err;
  EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"--version"}), "1.2", out, err), 0);
  EXPECT_EQ(out.str(), "numbrina 1.2\n");
  EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"--scale", "3"}), "1.2", out, err), -1);
  EXPECT_EQ(AnswerCommandLine(ParseCommandLine({"-x"}), "1.2", out, err), 2);
  // err is shared by the three calls and never cleared, so this exact text also shows that the
  // version and the play call wrote nothing to it.
  EXPECT_EQ(err.str(), "numbrina: unknown option '-x'\nTry 'numbrina --help' for more information.\n");
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The thirteen columns of a record, ended by CR LF. Line fills them in the same order, so a change
// to one needs the same change in the other.
const std::string Header = "id,device,time,name,range,operation,first,second,expected,typed,right,ms,layout\r\n";
// One right answer to 3 x 4: expected 12, typed 12, right 1, after 2100 ms. Only the id and the
// name vary. The name goes in as it is, so a name with a comma has to be passed already in quotes.
std::string Line(const std::string& id, const std::string& name) {
  return id + ",d1," + "2026-12-01T08:00:00+07:00," + name + ",10,x,3,4,12,12,1,2100,line\r\n";
}

// A play folder of its own (the program in the build tree plays in the folder
// it is started in) holding a record, with a file of a second computer beside.
class RecordActions : public ::testing::Test {
 protected:
  // The process id in the folder's name keeps test processes that run at the same time apart. The
  // main record holds BUDI in two spellings of case, a longer quoted name that begins with BUDI,
  // and a damaged line whose quote is never closed. Line d1-2 is in both files, as if the second
  // had been copied from the first computer.
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("numbrina-cli-" + std::to_string(::getpid()));
    fs::create_directories(Folder / "usb");
    Write("RIWAYAT.CSV", Header + Line("d1-1", "BUDI") + Line("d1-2", "SITI") + "broken,\"line\r\n" +
                             Line("d1-3", "budi") + Line("d1-4", "\"BUDI, JR\""));
    Write("usb/KELAS.CSV", Header + Line("d1-2", "SITI") + Line("d2-1", "AGUS"));
  }
  void TearDown() override { fs::remove_all(Folder); }
  // Binary mode keeps each CR LF as written. The stream is a temporary, closed at the end of the
  // statement, so the bytes are in the file before the program is started.
  void Write(const std::string& name, const std::string& text) { std::ofstream(Folder / name, std::ios::binary) << text; }
  // A file that cannot be opened reads as empty text. A check that something is not in a file
  // would then pass, so the tests look at the exit code first.
  std::string Read(const std::string& name) {
    std::ifstream input(Folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
  }
  fs::path Folder;
};

// "Budi" matches BUDI and budi, which makes the two answers in the message, but not "BUDI, JR":
// the whole name is compared, without regard to case.
TEST_F(RecordActions, ForgetRemovesOnlyThatChildsLinesNamesComparedAsTheGameDoes) {
  const TProgramRun run = RunProgram("--forget Budi", Folder.string());
  EXPECT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("2 answers of Budi removed"), std::string::npos) << run.Out;
  // The lines that stay keep their order and their exact bytes, the damaged one included;
  // forgetting does not tidy up what it cannot read.
  EXPECT_EQ(Read("RIWAYAT.CSV"), Header + Line("d1-2", "SITI") + "broken,\"line\r\n" + Line("d1-4", "\"BUDI, JR\""));

  // A name with no lines left is no error: the program reports 0 answers and still ends with 0.
  const TProgramRun again = RunProgram("--forget BUDI", Folder.string());
  EXPECT_EQ(again.ExitCode, 0);
  EXPECT_NE(again.Out.find("0 answers of BUDI"), std::string::npos) << again.Out;

  fs::remove(Folder / "RIWAYAT.CSV");
  const TProgramRun none = RunProgram("--forget SITI", Folder.string());
  EXPECT_EQ(none.ExitCode, 0);
  EXPECT_FALSE(fs::exists(Folder / "RIWAYAT.CSV")) << "no record is made to forget in";
}

TEST_F(RecordActions, ReportIsWrittenFromThePlayFoldersRecordOrTheFilesNamed) {
  // With no record named, the report is made from RIWAYAT.CSV in the folder the program runs in.
  // AGUS is only in the usb file, so his name on this page would mean that another file was read.
  const TProgramRun own = RunProgram("--report own.html", Folder.string());
  EXPECT_EQ(own.ExitCode, 0) << own.Err;
  EXPECT_NE(Read("own.html").find("SITI"), std::string::npos);
  EXPECT_EQ(Read("own.html").find("AGUS"), std::string::npos);
  EXPECT_NE(Read("own.html").find("1 baris catatan yang rusak atau asing dilewati"), std::string::npos)
      << "the damaged line is counted";

  // Once files are named, only those are read, so the folder's own record has to be listed as well
  // to be part of the page.
  const TProgramRun merged = RunProgram("--report usb/all.html RIWAYAT.CSV usb/KELAS.CSV", Folder.string());
  EXPECT_EQ(merged.ExitCode, 0) << merged.Err;
  EXPECT_NE(Read("usb/all.html").find("AGUS"), std::string::npos);

  // A record that is named but missing ends the run with 1 and a message that names the file; it
  // is not skipped.
  const TProgramRun missing = RunProgram("--report x.html nowhere.csv", Folder.string());
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_EQ(missing.Err.rfind("numbrina: ", 0), 0u) << missing.Err;
  EXPECT_NE(missing.Err.find("nowhere.csv"), std::string::npos) << missing.Err;
}

// The page never replaces what it is made from, the scores, or anything
// that is no plain file; a link is not written through.
TEST_F(RecordActions, AReportIsNeverWrittenOverARecordTheScoresOrWhatIsNoFile) {
  Write("KIDKB.DAT", "scores");
  Write("elsewhere.txt", "elsewhere");
  fs::create_symlink(Folder / "elsewhere.txt", Folder / "link.html");
  // --open-report takes no file name, so its case below depends on this link, which lies where
  // that action writes its page.
  fs::create_symlink(Folder / "elsewhere.txt", Folder / "LAPORAN.HTML");
  fs::create_directory(Folder / "folder.html");
  ASSERT_EQ(::mkfifo((Folder / "pipe.html").c_str(), 0644), 0);
  // The paths are spelled in different ways on purpose: "./KIDKB.DAT" and "usb/../usb/KELAS.CSV"
  // must be recognised as the files they lead to. For the two links the file to watch is their
  // target. A folder has no bytes to compare and reading the pipe would wait for a writer, so
  // those rows watch KIDKB.DAT instead.
  const struct {
    const char* args;
    const char* untouched;  // a file that must keep its bytes
  } cases[] = {
      {"--report RIWAYAT.CSV", "RIWAYAT.CSV"},
      {"--report ./KIDKB.DAT", "KIDKB.DAT"},
      {"--report usb/../usb/KELAS.CSV usb/KELAS.CSV", "usb/KELAS.CSV"},
      {"--report link.html", "elsewhere.txt"},
      {"--open-report", "elsewhere.txt"},
      {"--report folder.html", "KIDKB.DAT"},
      {"--report pipe.html", "KIDKB.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // Taken before each run, so a case is judged only by what it changed itself.
    const std::string before = Read(c.untouched);
    const TProgramRun run = RunProgram(c.args, Folder.string());
    EXPECT_EQ(run.ExitCode, 1) << run.Out << run.Err;
    EXPECT_EQ(run.Err.rfind("numbrina: Cannot create file ", 0), 0u) << run.Err;
    EXPECT_EQ(Read(c.untouched), before);
  }
  // is_symlink looks at the link and not at its target, so this shows that the link was not
  // replaced by a page either.
  EXPECT_TRUE(fs::is_symlink(Folder / "link.html"));
  EXPECT_TRUE(fs::is_fifo(Folder / "pipe.html"));
}

// Opening a pipe normally waits until its other end is opened too. Exit code 1 shows that the
// program refused it by itself; a run stuck in the open would be ended by timeout with 124.
TEST_F(RecordActions, ForgettingInANamedPipeIsRefusedWithoutWaiting) {
  fs::remove(Folder / "RIWAYAT.CSV");
  ASSERT_EQ(::mkfifo((Folder / "RIWAYAT.CSV").c_str(), 0644), 0);
  const TProgramRun run = RunProgram("--forget Budi", Folder.string());
  EXPECT_EQ(run.ExitCode, 1) << run.Err;
  EXPECT_EQ(run.Err, "numbrina: Cannot open file RIWAYAT.CSV\n");
}

TEST_F(RecordActions, SummaryAndPeriodFromTheCommandLine) {
  const TProgramRun summary = RunProgram("--summary rows.csv usb/KELAS.CSV", Folder.string());
  EXPECT_EQ(summary.ExitCode, 0) << summary.Err;
  EXPECT_NE(summary.Out.find("summary written to"), std::string::npos) << summary.Out;
  const std::string rows = Read("rows.csv");
  // The file starts with the three bytes of a UTF-8 byte order mark. The escape \xBF ends before
  // the n of "nama" because n is not a hexadecimal digit; a column name that began with a to f
  // would be taken into the escape.
  EXPECT_EQ(rows.rfind("\xEF\xBB\xBFnama,operasi,", 0), 0u) << rows;
  // The leading CR LF pins AGUS to the start of a row. The record's operation x is written as
  // "kali" here.
  EXPECT_NE(rows.find("\r\nAGUS,kali,"), std::string::npos) << rows;

  // All answers in the record are from 2026-12-01, outside this period. A page without answers is
  // still written, and the run ends with 0.
  const TProgramRun none = RunProgram("--report none.html --from 2000-01-01 --to 2000-01-31", Folder.string());
  EXPECT_EQ(none.ExitCode, 0) << none.Err;
  EXPECT_EQ(Read("none.html").find("SITI"), std::string::npos) << "no answer in that period";

  // The date has the right form but no such day exists. It ends with 1, not with the 2 that a
  // mistake in the arguments gives.
  const TProgramRun impossible = RunProgram("--report x.html --to 2026-02-30", Folder.string());
  EXPECT_EQ(impossible.ExitCode, 1);
  EXPECT_NE(impossible.Err.find("2026-02-30"), std::string::npos) << impossible.Err;
}

}  // namespace

// The setting has three states: on, off, and not mentioned. With "--latihan --latihan=0" the last
// one counts, as with --scale.
TEST(CommandLine, PracticeModeIsSwitchedForTheRunOrLeftToTheSettingsFile) {
  const struct {
    std::vector<std::string> args;
    std::optional<bool> practice;
  } cases[] = {
      {{}, std::nullopt},
      {{"--latihan"}, true},
      {{"--latihan=1", "--scale", "2"}, true},
      {{"--latihan=0"}, false},
      {{"--latihan", "--latihan=0"}, false},
  };
  for (const auto& c : cases) {
    // The first row has no arguments, so args[0] may be read only after the check for an empty
    // list.
    SCOPED_TRACE(c.args.empty() ? "none" : c.args[0]);
    const TCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.Action, TAction::Play);
    // Compares the optionals themselves: an empty one differs from one that holds false, so
    // "--latihan=0" is not confused with leaving the option out.
    EXPECT_EQ(parsed.Practice, c.practice);
  }
  EXPECT_EQ(ParseCommandLine({"--latihan=2"}).Action, TAction::Error);
  EXPECT_NE(UsageText().find("--latihan"), std::string::npos);
}
