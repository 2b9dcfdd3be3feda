// Practice mode played through the driver: a child whose record misses two
// facts meets them and their families again at the 100 door; without
// --latihan the same round asks the questions the game always drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "E2eSupport.h"

using e2e::TDriverSession;
using e2e::TGameFolder;

namespace {

// Column names of RIWAYAT.CSV, in the order in which RinasRecord writes its fifteen fields. The
// practice flag is last, and PracticeColumn relies on that when it takes what follows a line's
// last comma.
const std::string Header =
    "id,device,time,name,range,operation,first,second,expected,typed,right,ms,layout,timed,practice";

// A question as the quiz state shows it. The order leaves out expected, so a lookup in a std::set
// matches on operation and operands alone, while == compares the answer too.
struct TQuestion {
  bool division = false;
  std::int64_t first = 0, second = 0, expected = 0;
  bool operator<(const TQuestion& o) const {
    return std::tie(division, first, second) < std::tie(o.division, o.first, o.second);
  }
  bool operator==(const TQuestion& o) const = default;
};

// Rina knows the tables of 2 to 5 (each fact right within 2 s twice, a round
// apart) and has just missed 7 x 8 and 6 x 9.
std::string RinasRecord() {
  // Builds 82 rows: two rounds of 40 right answers, then the two misses. A fact's second right
  // answer stands 40 rows after its first, which makes the rounds lie apart.
  std::string text = Header + "\r\n";
  int second = 0;
  // The running second gives each row its own id and time: row 0 is 1000 at 08:00:00 and row 81 is
  // 1081 at 08:01:21. A wrong row types the product plus one, so 7 x 8 is recorded as 57 against
  // an expected 56.
  const auto line = [&](int a, int b, bool right, int ms) {
    const int s = second++;
    char time[48];
    std::snprintf(time, sizeof time, "2026-12-10T08:%02d:%02d+07:00", s / 60, s % 60);
    text += "aaaaaaaaaaaaaaaa-" + std::to_string(1000 + s) + ",aaaaaaaaaaaaaaaa," + time + ",Rina,100,x," +
            std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(a * b) + "," +
            std::to_string(right ? a * b : a * b + 1) + "," + (right ? "1" : "0") + "," + std::to_string(ms) +
            ",line,ready,1\r\n";
  };
  // 1900 ms keeps these answers just inside the 2 s limit; a slower time would no longer make the
  // tables of 2 to 5 known.
  for (int round = 0; round < 2; ++round)
    for (int a = 2; a <= 5; ++a)
      for (int b = 1; b <= 10; ++b) line(a, b, true, 1900);
  line(7, 8, false, 6000);
  line(6, 9, false, 7000);
  return text;
}

// Twelve questions of the 100 door, each answered right after 2 s.
std::vector<TQuestion> PlayRound(const TGameFolder& folder, const std::vector<std::string>& options) {
  TDriverSession driver(folder, options);
  // Clock and seed are fixed before the name is typed, so rounds played with equal records and
  // options can be compared question by question. The 191 frames let the intro run out, since it
  // takes no keys, and key 1 then picks the line layout.
  driver.Send("clock 43200000\nseed 2024\ntype rina\nkey Enter\nkey Enter\nkey Right 56\nkey Enter\nframes 191\nkey 1\n"
              "frames 1\n");
  std::vector<TQuestion> asked;
  for (int i = 0; i < 12; ++i) {
    // The state is read anew for each question, because the keys to send depend on the answer it
    // holds. That is why this needs a live session and not one script written beforehand.
    const TJsonValue state = driver.State();
    const TJsonValue& quiz = state["game"]["Quiz"];
    EXPECT_EQ(quiz["Range"].AsInt(), 100);
    TQuestion q{quiz["IsDivision"].AsInt() != 0, quiz["FirstOperand"].AsInt(), quiz["SecondOperand"].AsInt(),
                quiz["Expected"].AsInt()};
    asked.push_back(q);
    std::string typed;
    for (char digit : std::to_string(q.expected)) typed += std::string("key ") + digit + "\n";
    // The clock moves before the digits are typed, so the answer counts as taking 2 s. Space then
    // leaves the result screen and the frame brings up the next question. After the twelfth answer
    // this opens a thirteenth question, which stays unanswered and adds no line to the record.
    driver.Send("ms 2000\n" + typed + "key Enter\nkey Space\nframes 1\n");
  }
  EXPECT_EQ(driver.Finish(), 0) << driver.Errors();
  EXPECT_TRUE(driver.Boxes().empty());
  return asked;
}

// The record's practice column of the lines this round added.
std::vector<std::string> PracticeColumn(const TGameFolder& folder, std::size_t before) {
  // before is the byte length of the record the test wrote, so the new lines are found by
  // position. This holds as long as the game appends and leaves the older bytes in place.
  const std::vector<std::uint8_t> bytes = folder.Read("RIWAYAT.CSV");
  const std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(before), bytes.end());
  std::vector<std::string> column;
  // Each step jumps over the two bytes of CR LF. A last line without that ending would not be
  // counted, so the tests' count of twelve also shows that each new line was finished.
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = text.substr(start, end - start);
    column.push_back(line.substr(line.rfind(',') + 1));
  }
  return column;
}

// Each missed fact has a family of four: 7 x 8, 8 x 7, 56 : 7 and 56 : 8, and likewise for 6 x 9.
// The round must draw at least eight of its twelve questions from these eight and must hold both
// missed facts in the form in which they were missed.
TEST(PracticeMode, TheMissedFactsAndTheirFamiliesComeBackWithNumbersOfTheTables) {
  TGameFolder folder;
  const std::string record = RinasRecord();
  folder.Write("RIWAYAT.CSV", record);
  const std::vector<TQuestion> asked = PlayRound(folder, {"--latihan"});
  const std::set<TQuestion> families = {{false, 7, 8, 56}, {false, 8, 7, 56}, {true, 56, 7, 8}, {true, 56, 8, 7},
                                        {false, 6, 9, 54}, {false, 9, 6, 54}, {true, 54, 6, 9}, {true, 54, 9, 6}};
  int fromFamilies = 0;
  for (const TQuestion& q : asked) {
    SCOPED_TRACE(std::to_string(q.first) + (q.division ? " : " : " x ") + std::to_string(q.second));
    fromFamilies += families.contains(q) ? 1 : 0;
    // For a division the table numbers are the divisor and the answer, not the dividend: 56 : 7 is
    // checked as 7 and 8. For a multiplication they are the two operands.
    const std::int64_t a = q.second, b = q.division ? q.expected : q.first;
    EXPECT_TRUE(a >= 1 && a <= 10 && b >= 1 && b <= 10) << "numbers of the tables";
  }
  EXPECT_GE(fromFamilies, 8) << "of twelve questions";
  EXPECT_TRUE(std::find(asked.begin(), asked.end(), TQuestion{false, 7, 8, 56}) != asked.end());
  EXPECT_TRUE(std::find(asked.begin(), asked.end(), TQuestion{false, 6, 9, 54}) != asked.end());
  EXPECT_EQ(PracticeColumn(folder, record.size()), std::vector<std::string>(12, "1"));
  // The same record, generator and clock: the same round again.
  TGameFolder again;
  again.Write("RIWAYAT.CSV", record);
  EXPECT_EQ(PlayRound(again, {"--latihan"}), asked);
}

// A class folder of the file system holds what the child answered on another
// computer: practice learns from it as from the computer's own record.
TEST(PracticeMode, LearnsFromTheClassFoldersRecordsOfOtherComputers) {
  // Both folders hold the same bytes in different places: one as the computer's own RIWAYAT.CSV,
  // the other as a file in the class folder with no record written beside it. Equal rounds show
  // that the place makes no difference to the questions.
  const std::string record = RinasRecord();
  TGameFolder local;
  local.Write("RIWAYAT.CSV", record);
  TGameFolder elsewhere;
  std::filesystem::create_directory(elsewhere.File("kelas"));
  elsewhere.Write("kelas/aaaaaaaaaaaaaaaa-2026-12.csv", record);
  EXPECT_EQ(PlayRound(elsewhere, {"--latihan", "--kelas", elsewhere.File("kelas").string()}),
            PlayRound(local, {"--latihan"}));
}

// The first two rounds show that the record has no influence without the option. The third uses
// the same record with the option and must differ, or the first comparison would prove little.
// Lines are still added in the plain round, marked 0.
TEST(PracticeMode, WithoutItTheRoundIsTheOriginalDrawWhateverTheRecordHolds) {
  TGameFolder withRecord, withoutRecord;
  const std::string record = RinasRecord();
  withRecord.Write("RIWAYAT.CSV", record);
  const std::vector<TQuestion> asked = PlayRound(withRecord, {});
  EXPECT_EQ(PlayRound(withoutRecord, {}), asked);
  TGameFolder practising;
  practising.Write("RIWAYAT.CSV", record);
  EXPECT_NE(PlayRound(practising, {"--latihan"}), asked);
  EXPECT_EQ(PracticeColumn(withRecord, record.size()), std::vector<std::string>(12, "0"));
}

}  // namespace

namespace {

// The score table, shot, with and without practice mode.
TPixelImage ScoreTable(const std::vector<std::string>& options, bool& markShown) {
  // The folder is declared before the session, so it is destroyed after it, and the picture is
  // loaded into the return value while both still exist.
  TGameFolder folder;
  TDriverSession driver(folder, options);
  driver.Send("clock 43200000\ntype budi\nkey Enter\nshot MainF " + folder.File("main.png").string() + "\n");
  markShown = driver.State()["main"]["PracticeLabel"].AsBool();
  EXPECT_EQ(driver.Finish(), 0) << driver.Errors();
  return e2e::LoadShot(folder.File("main.png"));
}

}  // namespace

TEST(PracticeMode, TheScoreTableSaysSoInItsCornerAndIsUnchangedWithoutIt) {
  // The flags start at the opposite of what is expected, so a value that was not filled in fails
  // the test.
  bool offShown = true, onShown = false;
  const TPixelImage off = ScoreTable({}, offShown);
  const TPixelImage on = ScoreTable({"--latihan"}, onShown);
  EXPECT_FALSE(offShown);
  EXPECT_TRUE(onShown);
  // Equal sizes are asserted first because the loop uses the measures of one picture to index
  // both.
  ASSERT_EQ(off.Width, on.Width);
  ASSERT_EQ(off.Height, on.Height);
  int changed = 0, outside = 0;
  for (int y = 0; y < on.Height; ++y)
    for (int x = 0; x < on.Width; ++x) {
      if (on.At(x, y) == off.At(x, y)) continue;
      ++changed;
      // The mark may touch x 4 to 99 and y 280 to 295, an area of 96 by 16 or 1536 pixels, of
      // which more than 500 must change.
      outside += (x >= 4 && x < 100 && y >= 280 && y < 296) ? 0 : 1;
    }
  EXPECT_GT(changed, 500) << "the mark is drawn";
  EXPECT_EQ(outside, 0) << "nothing else differs";
}
