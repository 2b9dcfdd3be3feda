/*
 * Checks what a log leaves on disk and how it behaves when it cannot write. Lines are kept in
 * memory and reach the file with each Add, so the file is read back between calls and after
 * destruction. Failures go through OnFailure once and switch the log off. Inner scopes matter,
 * since destroying a log can itself write the file.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "SysUtils.h"
#include "ULog.h"

namespace fs = std::filesystem;

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    Dir = fs::temp_directory_path() / ("numbrina_log_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    File = (Dir / "LOG.txt").string();
  }
  void TearDown() override { fs::remove_all(Dir); }

  // No value means that there is no file, which the tests must tell apart from an empty one.
  // Binary mode keeps the CR LF bytes.
  std::optional<std::string> FileText() const {
    std::ifstream in(File, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path Dir;
  std::string File;
};

}  // namespace

TEST_F(LogTest, EveryAddLeavesEveryLineSoFarInTheFileWithRawBytesAndCrLf) {
  TLog log(File, true);
  EXPECT_FALSE(FileText().has_value()) << "nothing is written at creation";
  log.Add("VideoDX [CREATE]");
  EXPECT_EQ(FileText(), "VideoDX [CREATE]\r\n");
  // The explicit length carries the string past its zero byte; the CR LF inside must reach the
  // file unchanged.
  const std::string raw("Surface \"\xCA\x00\r\nKid.VKT\" [CREATE]", 27);
  log.Add(raw);
  log.Add("");
  EXPECT_EQ(FileText(), "VideoDX [CREATE]\r\n" + raw + "\r\n\r\n");
  EXPECT_EQ(log.Lines.size(), 3u);
}

TEST_F(LogTest, ANewLogStartsTheFileAfreshAndAnEmptyOneLeavesAnEmptyFile) {
  {
    TLog first(File, true);
    first.Add("first showing");
  }
  {
    TLog second(File, true);
    // The old text survives creation of a new log and is replaced at the first Add.
    EXPECT_EQ(FileText(), "first showing\r\n");
    second.Add("second showing");
    EXPECT_EQ(FileText(), "second showing\r\n");
  }
  EXPECT_EQ(FileText(), "second showing\r\n");
  { TLog empty(File, true); }
  EXPECT_EQ(FileText(), "");
}

TEST_F(LogTest, ADisabledLogKeepsNothingAndTouchesNoFile) {
  {
    TLog log(File, false);
    log.Add("dropped");
    EXPECT_TRUE(log.Lines.empty());
  }
  EXPECT_FALSE(fs::exists(File));
}

TEST_F(LogTest, AFileThatCannotBeWrittenIsReportedOnceAndSwitchesTheLogOff) {
  const std::string missingFolder = (Dir / "missing" / "LOG.txt").string();
  const std::string folder = (Dir / "folder").string();
  const std::string pipe = (Dir / "pipe").string();
  fs::create_directory(folder);
  // Opening a pipe for writing can wait for ever when nobody reads it, so the log has to refuse it
  // without blocking.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  for (const std::string& name : {missingFolder, folder, pipe}) {
    SCOPED_TRACE(name);
    std::vector<std::string> reports;
    {
      TLog log(name, true);
      log.OnFailure = [&](const Exception& error) { reports.push_back(error.Message()); };
      log.Add("line");
      log.Add("another line");
      EXPECT_FALSE(log.Enabled);
    }
    // Compared after the log is gone, so a second report from the destructor would show up too.
    EXPECT_EQ(reports, std::vector<std::string>{"Cannot create file " + name});
  }
  // Nobody told: destruction of a log that was never written raises nothing.
  { TLog silent(folder, true); }
  EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(LogTest, AFullDiskIsReportedOnceAndLaterLinesGoNowhere) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default this signal ends the process; ignored, a write past the limit returns an error
  // instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;
  std::vector<std::string> reports;
  {
    TLog log(File, true);
    log.OnFailure = [&](const Exception& error) { reports.push_back(error.Message()); };
    // The limit holds for the whole process, so it covers just the Add calls and is lifted before
    // the log is destroyed. At 29 bytes a line, the fourth line would pass 100.
    setrlimit(RLIMIT_FSIZE, &small);
    for (int i = 0; i < 20; ++i) log.Add("Surface \"Frog.jpg\" [CREATE]");
    setrlimit(RLIMIT_FSIZE, &saved);
  }
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(reports, std::vector<std::string>{"Stream write error"});
  EXPECT_LE(FileText()->size(), 100u);
}

TEST_F(LogTest, TheFileStopsPastItsLimitWithOneLastLineSayingSo) {
  const std::string line(3998, 'x');  // 4000 bytes with the line end
  const std::string last = "(Log full) => no further lines are written past 4194304 bytes";
  TLog log(File, true);
  // 4194304 / 4000 is 1048 whole lines, 4192000 bytes. The next line would pass the limit, so the
  // closing line takes its place and the other nine add nothing.
  const int fitting = static_cast<int>(kLogMaxBytes / 4000);
  for (int i = 0; i < fitting + 10; ++i) log.Add(line);
  ASSERT_EQ(log.Lines.size(), static_cast<std::size_t>(fitting + 1));
  EXPECT_EQ(log.Lines.back(), last);
  const std::string text = *FileText();
  EXPECT_EQ(text.size(), static_cast<std::size_t>(fitting) * 4000 + last.size() + 2);
  EXPECT_EQ(text.substr(text.size() - last.size() - 2), last + "\r\n");
}
