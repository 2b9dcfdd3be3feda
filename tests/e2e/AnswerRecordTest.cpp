// The answer record written by the game: a line per scored answer in
// "RIWAYAT.CSV" of the play folder, played through the driver on pipes (each
// answer read from the program's state before it is typed), and F2 on the
// main screen writing the report and handing it to the desktop's browser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <unistd.h>

#include "E2eSupport.h"

using e2e::TDriverSession;
using e2e::TGameFolder;

namespace fs = std::filesystem;

namespace {

const TJsonValue& Quiz(const TJsonValue& state) { return state["game"]["Quiz"]; }

// Into the quiz of a door, past the intro, the layout chosen ("1" line, "2"
// column) and the first question's first frame painted.
std::string IntoQuiz(const std::string& name, const std::string& walk, const std::string& layout) {
  return "clock 43200000\ntype " + name + "\nkey Enter\nkey Enter\n" + walk + "\nkey Enter\nframes 191\nkey " +
         layout + "\nframes 1\n";
}

std::string Typed(std::int64_t number) {
  std::string script;
  for (char digit : std::to_string(number)) script += std::string("key ") + digit + "\n";
  return script + "key Enter\n";
}

// Any key but Esc leaves a result screen; the new question's first frame.
const std::string NextQuestion = "key Space\nframes 1\n";

// What a line of the record must say about one answer.
struct TExpectedLine {
  std::string name;
  std::int64_t range = 0;
  bool division = false;
  std::int64_t first = 0, second = 0, expected = 0, typed = 0;
  bool right = false;
  std::int64_t ms = 0;
  std::string layout;
  std::string timed;
};

// Paints enough frames for the question's numbers to stop rolling (at most
// about 120 steps, from 0 to 9999), or none; waits the given milliseconds on
// the game's clock, then types an answer to the question on screen: the right
// one or one below (or above) it. Frames take no time on the test's clock.
TExpectedLine Answer(TDriverSession& driver, const std::string& name, bool right, std::int64_t ms,
                     bool settled = true) {
  if (settled) driver.Send("frames 150\n");
  const TJsonValue question = driver.State();
  const TJsonValue& quiz = Quiz(question);
  EXPECT_TRUE(quiz["State"].AsInt() == 2 || quiz["State"].AsInt() == 3);
  const bool complete = quiz["ShownFirst"].AsInt() == quiz["FirstOperand"].AsInt() &&
                        quiz["ShownSecond"].AsInt() == quiz["SecondOperand"].AsInt();
  EXPECT_EQ(complete, settled) << "the numbers stand when the frames have been painted";
  TExpectedLine line;
  line.name = name;
  line.range = quiz["Range"].AsInt();
  line.division = quiz["IsDivision"].AsInt() != 0;
  line.first = quiz["FirstOperand"].AsInt();
  line.second = quiz["SecondOperand"].AsInt();
  line.expected = quiz["Expected"].AsInt();
  line.typed = right ? line.expected : line.expected > 0 ? line.expected - 1 : 1;
  line.right = right;
  line.ms = ms;
  line.layout = quiz["State"].AsInt() == 3 ? "column" : "line";
  // Timed from the complete question; from its first frame when the child
  // answers while the numbers still roll.
  line.timed = settled ? "ready" : "frame";
  driver.Send("ms " + std::to_string(ms) + "\n" + Typed(line.typed));
  EXPECT_EQ(Quiz(driver.State())["State"].AsInt(), right ? 4 : 5);
  return line;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string ReadText(const TGameFolder& folder, const std::string& name) {
  const std::vector<std::uint8_t> bytes = folder.Read(name);
  return std::string(bytes.begin(), bytes.end());
}

const std::string Header =
    "id,device,time,name,range,operation,first,second,expected,typed,right,ms,layout,timed,practice";
// The header of a record written before the columns timed and practice.
const std::string OlderHeader = "id,device,time,name,range,operation,first,second,expected,typed,right,ms,layout";

// A record line of another run of this device (an older one), and one cut short by a crash.
const std::string OldLine =
    "00112233aabbccdd-0123456789abcdef,00112233aabbccdd,2026-12-01T08:00:00+07:00,SITI,10,x,3,4,12,12,1,2100,line";

}  // namespace

TEST(AnswerRecord, EveryScoredAnswerAddsItsLineRightAndWrongInEveryRangeAndLayout) {
  TGameFolder folder;
  const struct {
    std::string typedName, name, walk, layout;
  } visits[] = {
      {"JOSÉ", "JOSÉ", "key Right 41", "1"},  // range 10, name with a letter of Windows-1252
      {"josÉ", "JOSÉ", "key Right 56", "2"},  // range 100: the same child, typed otherwise
      {"budi", "BUDI", "key Right 75", "1"},  // range 1000
      {"budi", "BUDI", "key Left 66", "2"},   // range 10000
  };
  std::vector<TExpectedLine> expected;
  for (const auto& visit : visits) {
    SCOPED_TRACE(visit.walk);
    TDriverSession driver(folder);
    driver.Send(IntoQuiz(visit.typedName, visit.walk, visit.layout));
    expected.push_back(Answer(driver, visit.name, true, 1500 + static_cast<std::int64_t>(expected.size())));
    driver.Send(NextQuestion);
    expected.push_back(Answer(driver, visit.name, false, 700, false));
    EXPECT_EQ(driver.Finish(), 0) << driver.Errors();
    EXPECT_TRUE(driver.Boxes().empty());
  }

  const std::vector<std::string> lines = Split(ReadText(folder, "RIWAYAT.CSV"), "\r\n");
  ASSERT_EQ(lines.size(), expected.size() + 2) << "the header, a line per answer, the last line's break";
  EXPECT_EQ(lines.front(), Header);
  EXPECT_EQ(lines.back(), "");
  const std::regex id("([0-9a-f]{16})-[0-9a-f]{16}");
  const std::regex time(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
  std::set<std::string> ids, devices;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(lines[i + 1]);
    const std::vector<std::string> f = Split(lines[i + 1], ",");
    ASSERT_EQ(f.size(), 15u);
    const TExpectedLine& e = expected[i];
    std::smatch match;
    EXPECT_TRUE(std::regex_match(f[0], match, id));
    EXPECT_EQ(match[1].str(), f[1]) << "the id starts with the device";
    ids.insert(f[0]);
    devices.insert(f[1]);
    EXPECT_TRUE(std::regex_match(f[2], time));
    const std::vector<std::string> want = {e.name,
                                           std::to_string(e.range),
                                           e.division ? ":" : "x",
                                           std::to_string(e.first),
                                           std::to_string(e.second),
                                           std::to_string(e.expected),
                                           std::to_string(e.typed),
                                           e.right ? "1" : "0",
                                           std::to_string(e.ms),
                                           e.layout,
                                           e.timed,
                                           "0"};
    EXPECT_EQ(std::vector<std::string>(f.begin() + 3, f.end()), want);
  }
  EXPECT_EQ(ids.size(), expected.size());
  EXPECT_EQ(devices.size(), 1u) << "the device is kept from run to run";
  std::set<std::int64_t> ranges;
  for (const auto& e : expected) ranges.insert(e.range);
  EXPECT_EQ(ranges, (std::set<std::int64_t>{10, 100, 1000, 10000}));
}

TEST(AnswerRecord, ALineCutShortByACrashIsEndedAndTheDeviceKept) {
  const struct {
    std::string before, joined;
  } cases[] = {
      {OlderHeader + "\r\n" + OldLine + "\r\n" + "00112233aabbccdd-77,0011", "\r\n"},  // cut in a line
      {OlderHeader + "\n" + OldLine + "\n", ""},                                     // bare line breaks
      {"", Header + "\r\n"},                                                    // an empty file: header
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    TGameFolder folder;
    folder.Write("RIWAYAT.CSV", c.before);
    TDriverSession driver(folder);
    driver.Send(IntoQuiz("budi", "key Right 75", "1"));
    Answer(driver, "BUDI", false, 10);
    EXPECT_EQ(driver.Finish(), 0) << driver.Errors();
    const std::string after = ReadText(folder, "RIWAYAT.CSV");
    ASSERT_EQ(after.compare(0, c.before.size(), c.before), 0) << "the record is only appended to";
    const std::string added = after.substr(c.before.size());
    ASSERT_EQ(added.compare(0, c.joined.size(), c.joined), 0) << added;
    const std::vector<std::string> fields = Split(added.substr(c.joined.size()), ",");
    ASSERT_EQ(fields.size(), 15u) << added;
    if (!c.before.empty()) EXPECT_EQ(fields[1], "00112233aabbccdd");
    EXPECT_EQ(fields[12], "line");
    EXPECT_EQ(fields[14], "0\r\n");
  }
}

TEST(AnswerRecord, ARecordThatCannotBeWrittenIsReportedOnceAndThePlayGoesOn) {
  TGameFolder folder;
  fs::create_directory(folder.File("RIWAYAT.CSV"));  // no file can be opened under its name
  TDriverSession driver(folder);
  driver.Send(IntoQuiz("budi", "key Right 75", "1"));
  Answer(driver, "BUDI", false, 10);
  driver.Send("key Space\nframes 1\n");
  Answer(driver, "BUDI", true, 10);
  driver.Send("key Space\nframes 1\n");
  Answer(driver, "BUDI", false, 10);
  const TJsonValue state = driver.State();
  EXPECT_EQ(state["roster"]["players"][0]["Correct"].AsInt(), 1);
  EXPECT_EQ(state["roster"]["players"][0]["Wrong"].AsInt(), 2);
  EXPECT_EQ(driver.Finish(), 0) << driver.Errors();
  ASSERT_EQ(driver.Boxes().size(), 1u);
  EXPECT_NE(driver.Boxes()[0].find("RIWAYAT.CSV"), std::string::npos) << driver.Boxes()[0];
}

// F2 on the main screen hands the report to a desktop handler: an xdg-open of
// the test's own on PATH that records its argument, or none at all.
TEST(AnswerRecord, F2WritesTheReportAndOpensItOrSaysWhyNot) {
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  for (const bool handler : {true, false}) {
    SCOPED_TRACE(handler);
    TGameFolder folder;
    folder.Write("RIWAYAT.CSV", OlderHeader + "\r\n" + OldLine + "\r\n");
    const fs::path bin = folder.File("bin");
    fs::create_directory(bin);
    if (handler) {
      folder.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + folder.File("opened").string() + "\"\n");
      fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    }
    setenv("PATH", bin.c_str(), 1);
    const auto run = folder.Run("type budi\nkey Enter\nkey F2\nms 300\n");
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_NE(ReadText(folder, "LAPORAN.HTML").find("SITI"), std::string::npos) << "the record's child";
    if (handler) {
      EXPECT_TRUE(run.Boxes.empty());
      for (int wait = 0; wait < 100 && !folder.Exists("opened"); ++wait) usleep(20000);
      EXPECT_EQ(ReadText(folder, "opened"), fs::canonical(folder.File("LAPORAN.HTML")).string());
    } else {
      ASSERT_EQ(run.Boxes.size(), 1u);
      EXPECT_NE(run.Boxes[0].find("cannot find"), std::string::npos) << run.Boxes[0];
    }
  }
}
