#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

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

TEST_F(RecordFile, ANamedPipeInPlaceOfTheRecordIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(File.c_str(), 0644), 0);
  TRecordWriter writer(File);
  EXPECT_THROW(writer.Append(Answer("ANI")), EFCreateError);
  EXPECT_THROW(ForgetChild(File, "ANI"), EFOpenError);
  EXPECT_TRUE(fs::is_fifo(File));
}

}  // namespace
