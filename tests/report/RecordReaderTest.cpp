// Reading answer records: RFC 4180 text, damaged and foreign lines skipped and
// counted, records of several files merged by the lines' ids.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Classes.h"
#include "RecordLines.h"
#include "SysUtils.h"
#include "URecordReader.h"
#include "UTimeStamp.h"

namespace {

TRecordSet Read(const std::string& text) {
  TRecordSet set;
  ReadRecordText(text, set);
  return set;
}

class TTempFiles {
 public:
  ~TTempFiles() {
    for (const auto& path : Paths) std::filesystem::remove(path);
  }
  std::string Write(const std::string& text) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("report-test-" + std::to_string(::getpid()) + "-" + std::to_string(Paths.size()) + ".csv"))
                                 .string();
    std::ofstream(path, std::ios::binary) << text;
    Paths.push_back(path);
    return path;
  }

 private:
  std::vector<std::string> Paths;
};

TEST(RecordReaderTest, ReadsEveryFieldOfQuotedCrLfLinesAfterAByteOrderMark) {
  TLine line;
  line.Name = "Andi \"Si Cepat\", Kelas 3";
  line.Operation = ":";
  line.First = 56;
  line.Second = 8;
  line.Expected = 7;
  line.Typed = "6";
  line.Right = 0;
  line.Ms = 4321;
  line.Layout = "column";
  line.Range = 100;
  std::string text = "\xEF\xBB\xBF" + WithHeader(Csv(line));
  for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) text.insert(at, "\r");

  const TRecordSet set = Read(text);
  ASSERT_EQ(set.Lines.size(), 1u);
  EXPECT_EQ(set.Skipped, 0u);
  const TAnswerRecord a = set.Record(set.Lines[0]);
  EXPECT_EQ(a.Id, "d1-1");
  EXPECT_EQ(a.Device, "d1");
  EXPECT_EQ(a.Time, "2026-12-16T09:15:02+07:00");
  EXPECT_EQ(a.Name, "Andi \"Si Cepat\", Kelas 3");
  EXPECT_EQ(a.Range, 100);
  EXPECT_TRUE(a.IsDivision);
  EXPECT_EQ(a.First, 56);
  EXPECT_EQ(a.Second, 8);
  EXPECT_EQ(a.Expected, 7);
  EXPECT_EQ(a.Typed, "6");
  EXPECT_FALSE(a.Right);
  EXPECT_EQ(a.Milliseconds, 4321u);
  EXPECT_TRUE(a.Column);
}

// Each damaged or foreign line is skipped and counted; the good lines around
// it are read.
TEST(RecordReaderTest, SkipsAndCountsDamagedAndForeignLines) {
  const std::string good = Csv(TLine{});
  const std::string goodNoLineEnd = good.substr(0, good.size() - 1);
  struct TCase {
    const char* What;
    std::string Line;
  };
  const TCase cases[] = {
      {"a field too few", "d1-2,d1,2026-12-16T09:15:02+07:00,Budi,10,x,7,8,56,56,1,2000,line,ready\n"},
      {"a field too many", "d1-2,d1,2026-12-16T09:15:02+07:00,Budi,10,x,7,8,56,56,1,2000,line,ready,0,x\n"},
      {"a number that does not read", "d1-2,d1,2026-12-16T09:15:02+07:00,Budi,10,x,7,8a,56,56,1,2000,line,ready,0\n"},
      {"a negative number", "d1-2,d1,2026-12-16T09:15:02+07:00,Budi,10,x,-7,8,56,56,1,2000,line,ready,0\n"},
      {"an unknown operation", "d1-2,d1,2026-12-16T09:15:02+07:00,Budi,10,+,7,8,56,56,1,2000,line,ready,0\n"},
      {"an unknown layout", "d1-2,d1,2026-12-16T09:15:02+07:00,Budi,10,x,7,8,56,56,1,2000,grid\n"},
      {"a range the game has not", "d1-2,d1,2026-12-16T09:15:02+07:00,Budi,50,x,7,8,56,56,1,2000,line,ready,0\n"},
      {"right neither 0 nor 1", "d1-2,d1,2026-12-16T09:15:02+07:00,Budi,10,x,7,8,56,56,2,2000,line,ready,0\n"},
      {"a time without its offset", "d1-2,d1,2026-12-16T09:15:02,Budi,10,x,7,8,56,56,1,2000,line,ready,0\n"},
      {"a date that does not exist", "d1-2,d1,2026-02-30T09:15:02+07:00,Budi,10,x,7,8,56,56,1,2000,line,ready,0\n"},
      {"no id", ",d1,2026-12-16T09:15:02+07:00,Budi,10,x,7,8,56,56,1,2000,line,ready,0\n"},
      {"a quoted field never closed", "d1-2,d1,2026-12-16T09:15:02+07:00,\"Budi,10,x,7,8,56,56,1,2000,line,ready,0\n"},
      {"text after a closing quote", "d1-2,d1,2026-12-16T09:15:02+07:00,\"Budi\"x,10,x,7,8,56,56,1,2000,line,ready,0\n"},
      {"an older line with a field too few", "d1-2,d1,2026-12-16T09:15:02+07:00,Budi,10,x,7,8,56,56,1,2000\n"},
      {"an unknown timing", "d1-2,d1,2026-12-16T09:15:02+07:00,Budi,10,x,7,8,56,56,1,2000,line,late,0\n"},
      {"practice neither 0 nor 1", "d1-2,d1,2026-12-16T09:15:02+07:00,Budi,10,x,7,8,56,56,1,2000,line,ready,2\n"},
      {"a foreign line", "Nama;Nilai;Tanggal\n"},
      {"a line far too long", std::string(10000, 'x') + "\n"},
  };
  for (const TCase& c : cases) {
    TLine after;
    after.Id = "d1-3";
    const TRecordSet set = Read(WithHeader(good + c.Line + Csv(after)));
    EXPECT_EQ(set.Lines.size(), 2u) << c.What;
    EXPECT_EQ(set.Skipped, 1u) << c.What;
  }
  // The record cut in the middle of its last line (the program ended while
  // writing): the piece is skipped; a whole last line without its line end is read.
  TLine last;
  last.Id = "d1-2";
  const std::string lastLine = Csv(last);
  for (std::size_t cut = 1; cut < lastLine.size() - 1; ++cut) {
    const TRecordSet set = Read(WithHeader(good + lastLine.substr(0, cut)));
    EXPECT_EQ(set.Lines.size(), 1u) << "cut after " << cut;
    EXPECT_EQ(set.Skipped, 1u) << "cut after " << cut;
  }
  EXPECT_EQ(Read(WithHeader(goodNoLineEnd)).Lines.size(), 1u);
  // Empty lines and header lines (records joined by copying) are neither read nor counted.
  const TRecordSet joined = Read(WithHeader(good) + "\n\n" + WithHeader(""));
  EXPECT_EQ(joined.Lines.size(), 1u);
  EXPECT_EQ(joined.Skipped, 0u);
}

// Lines of older records (13 columns, under their own header) read beside
// today's: their time counted from the question's first frame, none practice.
// (Below today's header such a line is one cut short before its last fields:
// the cuts above skip it.)
TEST(RecordReaderTest, ReadsLinesOfOlderRecordsBesideTodaysLines) {
  TLine older;
  older.OlderForm = true;
  TLine ready;
  ready.Id = "d1-2";
  ready.Practice = 1;
  TLine frame;
  frame.Id = "d1-3";
  frame.Timed = "frame";
  const std::string text = std::string(kRecordHeaderV1) + "\n" + Csv(older) + WithHeader(Csv(ready) + Csv(frame));
  const TRecordSet set = Read(text);
  ASSERT_EQ(set.Lines.size(), 3u);
  EXPECT_EQ(set.Skipped, 0u);
  EXPECT_FALSE(set.Lines[0].TimedFromReady());
  EXPECT_FALSE(set.Lines[0].Practice());
  EXPECT_TRUE(set.Lines[1].TimedFromReady());
  EXPECT_TRUE(set.Lines[1].Practice());
  EXPECT_FALSE(set.Lines[2].TimedFromReady());
  EXPECT_FALSE(set.Lines[2].Practice());
}

TEST(RecordReaderTest, MergesFilesByIdCountingALineSeenTwiceOnce) {
  TTempFiles files;
  TLine a, b, c;
  a.Id = "d1-1";
  b.Id = "d1-2";
  c.Id = "d2-1";
  c.Name = "Siti";
  const std::string first = files.Write(WithHeader(Csv(a) + Csv(b)));
  const std::string second = files.Write(WithHeader(Csv(b) + Csv(c) + Csv(a)));

  const TRecordSet set = ReadRecordFiles({first, second});
  ASSERT_EQ(set.Lines.size(), 3u);
  EXPECT_EQ(set.Duplicates, 2u);
  EXPECT_EQ(set.Skipped, 0u);
  EXPECT_EQ(set.IdOf(set.Lines[0]), "d1-1");
  EXPECT_EQ(set.IdOf(set.Lines[1]), "d1-2");
  EXPECT_EQ(set.IdOf(set.Lines[2]), "d2-1");

  EXPECT_THROW(ReadRecordFiles({first, first + ".missing"}), EFOpenError);
}

// A file read in chunks gives what its whole text gives, whatever lines and
// quoted fields (holding line breaks) straddle the chunks' edges.
TEST(RecordReaderTest, FileReadInChunksGivesWhatItsTextGives) {
  std::string lines;
  for (int i = 0; lines.size() < 3 * 1024 * 1024; ++i) {
    TLine line;
    line.Id = "d1-" + std::to_string(i);
    line.Name = i % 3 ? "Budi" : "Nama \"dua\nbaris\" " + std::to_string(i % 7);
    lines += i % 101 == 0 ? "rusak," + std::to_string(i) + "\r\n" : Csv(line);
  }
  TTempFiles files;
  const TRecordSet fromFile = ReadRecordFiles({files.Write(WithHeader(lines))});
  const TRecordSet fromText = Read(WithHeader(lines));
  ASSERT_EQ(fromFile.Lines.size(), fromText.Lines.size());
  EXPECT_EQ(fromFile.Skipped, fromText.Skipped);
  EXPECT_GT(fromText.Skipped, 100u);
  for (std::size_t i = 0; i < fromText.Lines.size(); ++i) {
    ASSERT_EQ(fromFile.IdOf(fromFile.Lines[i]), fromText.IdOf(fromText.Lines[i]));
    ASSERT_EQ(fromFile.NameOf(fromFile.Lines[i]), fromText.NameOf(fromText.Lines[i]));
  }
  EXPECT_EQ(fromText.NameOf(fromText.Lines[2]), "Nama \"dua\nbaris\" 3");
}

// The set keeps each line compact (numbers packed, the device's part of an
// id and the time's text not kept): what it gives back is the line as the
// game writes it, and ids are told apart exactly, whatever their form.
TEST(RecordReaderTest, GivesBackEveryLineAsTheGameWritesItAndTellsIdsApart) {
  struct TCase {
    const char* Id;
    const char* Time;
    const char* TimeBack;  // the time as the game writes times
    const char* Day;       // the date where it was written
    const char* Typed;
  };
  const TCase cases[] = {
      {"d1-1", "2026-12-16T09:15:02+07:00", "2026-12-16T09:15:02+07:00", "2026-12-16", "56"},
      {"x9", "2026-12-16T23:59:60-03:30", "2026-12-16T23:59:60-03:30", "2026-12-16", "007"},
      {"d1-", "2026-12-17T00:00:01.250Z", "2026-12-17T00:00:01+00:00", "2026-12-17", ""},
      {"d1-d1-2", "1969-12-31T23:00:00+05:45", "1969-12-31T23:00:00+05:45", "1969-12-31", "123456789"},
      {"d10-3", "2026-01-01T00:00:00-12:00", "2026-01-01T00:00:00-12:00", "2026-01-01", "0"},
  };
  std::string text;
  for (const TCase& c : cases) {
    TLine line;
    line.Id = c.Id;
    line.Time = c.Time;
    line.Typed = c.Typed;
    text += Csv(line);
  }
  TRecordSet set = Read(WithHeader(text));
  ASSERT_EQ(set.Lines.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const TCase& c = cases[i];
    const TAnswerRecord back = set.Record(set.Lines[i]);
    EXPECT_EQ(back.Id, c.Id);
    EXPECT_EQ(back.Device, "d1");
    EXPECT_EQ(back.Time, c.TimeBack);
    EXPECT_EQ(back.Typed, c.Typed) << c.Id;
    std::int32_t day = 0;
    ASSERT_TRUE(ParseDay(c.Day, day));
    EXPECT_EQ(set.Lines[i].LocalDay(), day) << c.Id;
    EXPECT_TRUE(set.HasId(c.Id));
  }
  for (const char* other : {"d1-10", "d1", "d1-1 ", "x", "d10-", "d1-d1-", "d1-3"}) EXPECT_FALSE(set.HasId(other)) << other;

  // Taking lines out, letting the index go, adding another set's lines: the
  // ids are still told apart.
  set.RemoveLinesIf([&](const TRecordLine& line) { return set.IdOf(line) == "x9"; });
  EXPECT_FALSE(set.HasId("x9"));
  EXPECT_TRUE(set.HasId("d10-3"));
  set.ReleaseIdIndex();
  TRecordSet other = Read(WithHeader(Csv(TLine{}) + text));
  std::size_t added = 0;
  for (const TRecordLine& line : other.Lines) added += set.AddFrom(other, line);
  EXPECT_EQ(added, 1u) << "only x9 was not in the set";
  EXPECT_EQ(set.Lines.size(), std::size(cases));
  EXPECT_EQ(set.Record(set.Lines.back()).Time, "2026-12-16T23:59:60-03:30");
  EXPECT_EQ(set.Record(set.Lines.back()).Typed, "007");
}

}  // namespace
