#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "OrdinaryUser.h"
#include "SysUtils.h"
#include "URecordForget.h"
#include "URecordReader.h"
#include "URecordWriter.h"

namespace fs = std::filesystem;

namespace {

class RecordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("numbrina_record_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    File = (Dir / "RIWAYAT.CSV").string();
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string Read() const {
    std::ifstream in(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Dir;
  std::string File;
};

TAnswerRecord Answer(const std::string& name) {
  TAnswerRecord record;
  record.Name = name;
  record.Range = 10;
  record.First = 3;
  record.Second = 4;
  record.Expected = 12;
  record.Typed = "12";
  record.Right = true;
  return record;
}

TEST_F(RecordFile, NamesASpreadsheetWouldRunAreWrittenAsTextAndReadBackAsTyped) {
  const struct {
    const char* name;
    const char* field;  // as the line holds it
  } cases[] = {
      {"=1+1", "'=1+1"},       {"+62811", "'+62811"},   {"-BUDI", "'-BUDI"},   {"@SUM(A1)", "'@SUM(A1)"},
      {"\tANI", "'\tANI"},     {"\rANI", "\"'\rANI\""}, {"'=X", "''=X"},       {"''-X", "'''-X"},
      {"'BUDI", "'BUDI"},      {"'", "'"},              {"BUDI=1", "BUDI=1"},  {"=A,B", "\"'=A,B\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(File);
    TRecordWriter writer(File);
    writer.Append(Answer(c.name));
    writer.Append(Answer("SITI"));
    const std::string text = Read();
    EXPECT_NE(text.find("," + std::string(c.field) + ",10,"), std::string::npos) << text;
    const TRecordSet read = ReadRecordFiles({File});
    ASSERT_EQ(read.Lines.size(), 2u);
    EXPECT_EQ(read.NameOf(read.Lines[0]), c.name);
    std::size_t removed = 0;
    WithoutChild(text, c.name, removed);
    EXPECT_EQ(removed, 1u);
  }
}

// The game appends while a parent forgets another child again and again: no
// line appended meanwhile may go with the old record.
TEST_F(RecordFile, ForgettingWhileTheGameAppendsLosesNoAppendedLine) {
  constexpr int kAnswers = 400;
  std::atomic<bool> done{false};
  std::thread game([&] {
    TRecordWriter writer(File);
    for (int i = 0; i < kAnswers; ++i) {
      writer.Append(Answer("ANI"));
      writer.Append(Answer("BUDI"));
    }
    done = true;
  });
  std::size_t forgotten = 0;
  while (!done) forgotten += ForgetChild(File, "budi");
  game.join();
  forgotten += ForgetChild(File, "budi");
  const TRecordSet left = ReadRecordFiles({File});
  EXPECT_EQ(left.Lines.size(), static_cast<std::size_t>(kAnswers));
  EXPECT_EQ(left.Skipped, 0u);
  for (const TRecordLine& line : left.Lines) EXPECT_EQ(left.NameOf(line), "ANI");
  EXPECT_EQ(forgotten, static_cast<std::size_t>(kAnswers));
}

// A record of several megabytes is sifted a piece at a time: what is left is
// what sifting the whole text leaves, lines straddling the pieces' edges
// included, and the file keeps its link and mode; where the folder takes no
// new file, the record is written in place; with nobody to forget, the file
// is not rewritten and no temporary file stays.
TEST_F(RecordFile, ForgettingInALargeRecordKeepsEveryOtherLineAndTheFilesForm) {
  std::string text = std::string(kRecordHeader) + "\n";
  for (int i = 0; text.size() < 5 * 1024 * 1024; ++i) {
    TAnswerRecord line = Answer(i % 3 ? "ANI" : "Budi");
    line.Id = "d1-" + std::to_string(i);
    line.Device = "d1";
    line.Time = "2026-12-16T09:15:02+07:00";
    if (i % 1000 == 0) line.Name = std::string(900, 'X');
    text += RecordLine(line) + "\n";
  }
  text += "d1-x,d1,2026-12-16T09:15:02+07:00,BUDI,10,x,3,4,12,12,1,0,line,ready";  // cut short
  std::size_t expectedRemoved = 0;
  const std::string expected = WithoutChild(text, "budi", expectedRemoved);
  ASSERT_GT(expectedRemoved, 1000u);

  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Dir / "real")) names.push_back(entry.path().filename().string());
    return names;
  };
  fs::create_directories(Dir / "real");
  const fs::path target = Dir / "real" / "RIWAYAT.CSV";
  // A record written in place is first kept in its journal in the cache
  // folder, which the ordinary user must be able to write.
  fs::create_directories(Dir / "cache");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown((Dir / "cache").c_str(), 65534, 65534), 0);
  }
  ::setenv("XDG_CACHE_HOME", (Dir / "cache").c_str(), 1);
  for (const bool folderTakesNoNewFile : {false, true}) {
    SCOPED_TRACE(folderTakesNoNewFile ? "folder takes no new file" : "ordinary folder");
    fs::remove(File);
    std::ofstream(target, std::ios::binary | std::ios::trunc) << text;
    fs::permissions(target, fs::perms(0646));
    fs::create_symlink("real/RIWAYAT.CSV", File);
    {
      if (folderTakesNoNewFile) fs::permissions(Dir / "real", fs::perms(0555));
      TOrdinaryUser user(Dir / "real");
      EXPECT_EQ(ForgetChild(File, "budi"), expectedRemoved);
      const auto before = fs::last_write_time(target);
      EXPECT_EQ(ForgetChild(File, "budi"), 0u);
      EXPECT_EQ(fs::last_write_time(target), before);
    }
    fs::permissions(Dir / "real", fs::perms(0755));
    EXPECT_TRUE(fs::is_symlink(File));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0646));
    EXPECT_TRUE(Read() == expected);
    EXPECT_EQ(entries(), std::vector<std::string>{"RIWAYAT.CSV"});
  }
  ::unsetenv("XDG_CACHE_HOME");
}

TEST_F(RecordFile, ANamedPipeInPlaceOfTheRecordIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(File.c_str(), 0644), 0);
  TRecordWriter writer(File);
  EXPECT_THROW(writer.Append(Answer("ANI")), EFCreateError);
  EXPECT_THROW(ForgetChild(File, "ANI"), EFOpenError);
  EXPECT_TRUE(fs::is_fifo(File));
}

}  // namespace
