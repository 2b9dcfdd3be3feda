/*
 * Pins down the exact behaviour of the runtime support code: random numbers, rounding, string
 * conversion, string lists, streams and Windows-1252 text. Most tests feed literal inputs and
 * compare results to the digit, byte or message, so a change in wording fails as surely as a wrong
 * value. The random seed and the clock are shared state, which is why those tests set them before
 * use. Only the file tests touch the disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "Classes.h"
#include "RtlSystem.h"
#include "SysUtils.h"
#include "Win1252.h"

// Each result is the new seed times n, divided by 2^32 and rounded down: 1655067934 * 10 / 2^32 is
// about 3.85, giving 3. The seed carries over from row to row, so the rows must keep their order.
// A range of 0 returns 0 but still advances the seed.
TEST(Random, FollowsTheLinearCongruentialSequenceForAKnownSeed) {
  SetRandSeed(12345);
  const struct { std::uint32_t n, result, seed; } steps[] = {
      {10, 3, 1655067934},   {100, 28, 1242767767},  {1000, 79, 342459380}, {10000, 5536, 2377737157},
      {2, 1, 2721613530},    {6, 2, 1467157059},     {0, 0, 1889648464},    {4096, 324, 340655249}};
  for (const auto& s : steps) {
    EXPECT_EQ(Random(s.n), s.result) << "n=" << s.n;
    EXPECT_EQ(RandSeed(), s.seed);
  }
}

TEST(Random, RandomizeReadsTheReplaceableClock) {
  SetTimeOfDayClock([] { return 43'200'000u; });
  Randomize();
  EXPECT_EQ(RandSeed(), 43'200'000u);
  // Drops the fixed clock so that it does not reach later tests. The real time is unknown, so only
  // its bound can be checked: a day has 86,400,000 milliseconds.
  SetTimeOfDayClock({});
  Randomize();
  EXPECT_LT(RandSeed(), 86'400'000u);
}

// All inputs are exact in binary, so the halves are true ties: 2.5 gives 2 and 7.5 gives 8. Values
// off the half, such as 0.625 and 1.25, go to the nearest integer.
TEST(Round, HalvesGoToTheEvenNeighbour) {
  const struct { double in; long long out; } cases[] = {
      {2.5, 2}, {7.5, 8}, {0.5, 0}, {1.5, 2}, {-2.5, -2}, {0.625, 1}, {1.25, 1}, {3.75, 4}};
  for (const auto& c : cases) EXPECT_EQ(Round(c.in), c.out) << c.in;
}

TEST(SysUtils, UpperCaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("budi 12 \xe9z"), "BUDI 12 \xe9Z");
  // Leading zeros do not switch to octal.
  EXPECT_EQ(StrToInt("007"), 7);
  EXPECT_THROW(StrToInt(""), Exception);
  EXPECT_THROW(StrToInt("1a"), Exception);
}

TEST(StringList, SplitsAtEveryKindOfLineEndAndStopsAtZero) {
  // A line end closes a line and does not open another, so "a\n" is one line. The explicit length
  // 6 keeps the zero byte inside the string, which would otherwise end there.
  const struct { std::string text; std::vector<std::string> lines; } cases[] = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n", {"a"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {std::string("a\nb\0c\n", 6), {"a", "b"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(list.Items(), c.lines);
  }
}

TEST(StringList, IndexBeyondTheListRaisesTheListIndexError) {
  TStringList list;
  list.SetText("one\ntwo\n");
  EXPECT_EQ(list.Strings(1), "two");
  try {
    list.Strings(10);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (10)");
  }
}

TEST(FileStream, MissingFileGivesCannotOpenFileWithItsName) {
  try {
    TFileStream s("no-such-file.txt", TFileMode::OpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file no-such-file.txt");
  }
  TStringList list;
  EXPECT_THROW(list.LoadFromFile("no-such-file.txt"), EFOpenError);
}

TEST(FileStream, ANamedPipeAFolderOrAHugeFileIsRefusedWithoutWaiting) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("numbrina_rtl_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder");
  const std::string pipe = (dir / "pipe").string(), folder = (dir / "folder").string();
  const std::string huge = (dir / "huge.txt").string();
  // Opening a pipe normally blocks until the other end is opened, so a stream that simply opened
  // it would hang the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  std::ofstream(huge) << "a\nb\n";
  std::filesystem::resize_file(huge, kMaxWholeFileSize + 1);  // sparse: no real bytes written
  for (const std::string& name : {pipe, folder}) {
    SCOPED_TRACE(name);
    try {
      TFileStream s(name, TFileMode::OpenRead);
      ADD_FAILURE() << "opened";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file " + name);
    }
    EXPECT_THROW(TFileStream(name, TFileMode::Create), EFCreateError);
  }
  // The failed Create must not have replaced the pipe with a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  TStringList list;
  EXPECT_THROW(list.LoadFromFile(pipe), EFOpenError);
  EXPECT_THROW(list.LoadFromFile(huge), EFOpenError);
  // Cuts the file back to its four original bytes; that it now loads shows that size alone caused
  // the refusal.
  std::filesystem::resize_file(huge, 4);
  list.LoadFromFile(huge);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"a", "b"}));
  std::filesystem::remove_all(dir);
}

TEST(FileStream, ShortReadIsAStreamReadError) {
  TMemoryStream m(std::vector<std::uint8_t>{1, 2, 3});
  // The low byte comes first: 1, 2 reads as 0x0201. One byte is left, too few for the next read.
  EXPECT_EQ(m.ReadU16(), 0x0201);
  try {
    m.ReadU16();
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
}

TEST(Win1252, DivisionSignAndEuroRoundTripThroughUtf8) {
  EXPECT_EQ(Win1252ToUtf8("12 \xF7 3"), "12 \xC3\xB7 3");
  EXPECT_EQ(Win1252ToUtf8("\x80"), "\xE2\x82\xAC");
  // A character without a Windows-1252 code becomes one question mark, not one for each of its
  // three bytes.
  EXPECT_EQ(Utf8ToWin1252("\xE2\x82\xAC \xC3\xB7 \xE4\xB8\xAD"), "\x80 \xF7 ?");
}

TEST(Win1252, Utf8DecodesToCodepointsAndBrokenBytesToReplacements) {
  EXPECT_EQ(Utf8ToCodepoints("A\xC3\xB7\xE2\x82\xAC\xF0\x9F\x98\x80"), U"A\u00F7\u20AC\U0001F600");
  // A lone continuation byte, a sequence cut short and a stray lead byte.
  EXPECT_EQ(Utf8ToCodepoints("\x80" "a"), U"\uFFFDa");
  // Each byte of the cut sequence gives its own replacement, so two bytes give two.
  EXPECT_EQ(Utf8ToCodepoints("a\xE2\x82"), U"a\uFFFD\uFFFD");
  // The letter after the stray lead byte is kept. The literal is split because b is a hex digit
  // and would join the escape.
  EXPECT_EQ(Utf8ToCodepoints("\xC3" "b"), U"\uFFFDb");
}
