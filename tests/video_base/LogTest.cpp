#include <gtest/gtest.h>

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
    Dir = fs::temp_directory_path() / ("numbrina_log_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    File = (Dir / "LOG.txt").string();
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::optional<std::string> FileText() const {
    std::ifstream in(File, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path Dir;
  std::string File;
};

}  // namespace

TEST_F(LogTest, EveryAddRewritesTheWholeFileWithRawBytesAndCrLf) {
  TLog log(File, true);
  EXPECT_FALSE(FileText().has_value()) << "nothing is written at creation";
  log.Add("VideoDX [CREATE]");
  EXPECT_EQ(FileText(), "VideoDX [CREATE]\r\n");
  const std::string raw("Surface \"\xCA\x00\r\nKid.VKT\" [CREATE]", 27);
  log.Add(raw);
  log.Add("");
  EXPECT_EQ(FileText(), "VideoDX [CREATE]\r\n" + raw + "\r\n\r\n");
  EXPECT_EQ(log.Lines.size(), 3u);
}

TEST_F(LogTest, ANewLogStartsTheFileAfreshAndDestructionWritesOnceMore) {
  {
    TLog first(File, true);
    first.Add("first showing");
  }
  {
    TLog second(File, true);
    EXPECT_EQ(FileText(), "first showing\r\n");
    second.Add("second showing");
    EXPECT_EQ(FileText(), "second showing\r\n");
    fs::remove(File);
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

TEST_F(LogTest, AFileThatCannotBeCreatedRaisesTheFileErrorToTheWriter) {
  TLog log((Dir / "missing" / "LOG.txt").string(), true);
  try {
    log.Add("line");
    FAIL() << "no error";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file " + (Dir / "missing" / "LOG.txt").string());
  }
  EXPECT_EQ(log.Lines.size(), 1u);
}
