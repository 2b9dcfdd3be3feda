// The fact grids' states, the figures per range and the facts missed, from a
// small hand-made record of one child.
#include <gtest/gtest.h>

#include "RecordLines.h"
#include "URecordReader.h"
#include "UReportData.h"

namespace {

// One answer to a x b (or to first : second = expected) at minute m of the day.
TLine Answer(const char* operation, int first, int second, bool right, unsigned ms, int minute,
            bool older = false) {
  // The counter runs on across calls, so no two lines share an id; the reader merges lines by id
  // and would drop a repeated one.
  static int serial = 0;
  TLine l;
  l.Id = "d1-" + std::to_string(++serial);
  l.Operation = operation;
  l.First = first;
  l.Second = second;
  // A division by zero expects 0 here instead of being carried out. Otherwise 56 : 8 gives 7.
  l.Expected = operation[0] == 'x' ? first * second : second == 0 ? 0 : first / second;
  l.Right = right;
  // A wrong answer is one above the right one, so 7 x 8 answered wrongly is typed as 57.
  l.Typed = right ? std::to_string(l.Expected) : std::to_string(l.Expected + 1);
  l.Ms = ms;
  if (older) l.Timed = "frame";
  char time[48];
  // Minute 0 is 08:00 and minute 300 is 13:00. Minutes must stay below 960, or the hour passes 23
  // and the time is no longer valid.
  std::snprintf(time, sizeof time, "2026-12-16T%02d:%02d:00+07:00", 8 + minute / 60, minute % 60);
  l.Time = time;
  return l;
}

// The lines go through the CSV text and the reader, as a real record would. A skipped line would
// quietly change the tallies, so it fails the test here.
std::vector<TChildReport> Collect(const std::vector<TLine>& lines) {
  std::string text;
  for (const TLine& l : lines) text += Csv(l);
  TRecordSet set;
  ReadRecordText(WithHeader(text), set);
  EXPECT_EQ(set.Skipped, 0u);
  return CollectChildren(set);
}

TEST(FactGridTest, StateOfEachFactFollowsItsLastTwoAnswersByTime) {
  struct TCase {
    const char* What;
    const char* Operation;
    int First, Second;  // as asked
    // For a division the row is the divisor and the column the quotient, so 56 : 8 is in row 8,
    // column 7.
    int Row, Column;    // the cell
    std::vector<std::pair<bool, unsigned>> Answers;  // in the order written, one minute apart
    TFactState State;
    // The flag changes only how the time is labelled; the line keeps today's columns.
    bool Older = false;  // timed from the question's first frame, as older records are
  };
  const std::vector<TCase> cases = {
      {"never asked", "x", 2, 3, 2, 3, {}, TFactState::NotAsked},
      {"right once, quickly", "x", 2, 4, 2, 4, {{true, 1000}}, TFactState::Learning},
      {"wrong once", "x", 2, 5, 2, 5, {{false, 1000}}, TFactState::NeedsPractice},
      {"wrong, then right", "x", 2, 6, 2, 6, {{false, 1000}, {true, 1000}}, TFactState::Learning},
      {"right twice, one slow", "x", 3, 2, 3, 2, {{true, 1000}, {true, 3001}}, TFactState::Known},
      {"right twice slowly (7 s)", "x", 3, 3, 3, 3, {{true, 7000}, {true, 7000}}, TFactState::Known},
      {"right twice within 3 s", "x", 3, 4, 3, 4, {{true, 3000}, {true, 2999}}, TFactState::Fluent},
      {"right twice, then wrong", "x", 3, 5, 3, 5, {{true, 900}, {true, 900}, {false, 900}},
       TFactState::NeedsPractice},
      {"wrong, then right twice", "x", 10, 10, 10, 10, {{false, 900}, {true, 900}, {true, 900}}, TFactState::Fluent},
      {"division 56 : 8 = 7 in row 8, column 7", ":", 56, 8, 8, 7, {{true, 2000}, {true, 2500}},
       TFactState::Fluent},
      {"division 8 : 8 = 1 right then wrong", ":", 8, 8, 8, 1, {{true, 2000}, {false, 2500}},
       TFactState::NeedsPractice},
      {"older lines within 3 s from the first frame", "x", 5, 6, 5, 6, {{true, 2900}, {true, 3000}},
       TFactState::Fluent, true},
      {"older lines slower from the first frame", "x", 5, 7, 5, 7, {{true, 2900}, {true, 3100}}, TFactState::Known,
       true},
  };
  std::vector<TLine> lines;
  // The counter runs through all cases, so the 24 answers get minutes 1 to 24 and each case's own
  // answers stay in the order listed.
  int minute = 0;
  for (const TCase& c : cases)
    for (const auto& [right, ms] : c.Answers)
      lines.push_back(Answer(c.Operation, c.First, c.Second, right, ms, ++minute, c.Older));
  // Written out of time order (records merged from two devices): the later
  // times count as the last answers, wherever their lines stand.
  lines.push_back(Answer("x", 4, 4, true, 1000, 300));
  // By time the answers run wrong (100), right (200), right (300), which is Fluent. Taken as the
  // lines stand, the last two would be wrong and right, which is only Learning.
  lines.push_back(Answer("x", 4, 4, false, 1000, 100));
  lines.push_back(Answer("x", 4, 4, true, 1000, 200));
  // Two devices in two time zones: the right answer written later, at a later
  // local hour, was given before the wrong one (00:30 against 01:00 UTC).
  lines.push_back(Answer("x", 4, 5, false, 1000, 0));
  lines.back().Time = "2026-12-16T08:00:00+07:00";
  lines.push_back(Answer("x", 4, 5, true, 1000, 0));
  // Compared by local hour, 08:30 would come after 08:00 and the fact would end as Learning, not
  // NeedsPractice.
  lines.back().Time = "2026-12-16T08:30:00+08:00";
  // Outside the grids: larger operands and zero.
  lines.push_back(Answer("x", 12, 8, true, 1000, 400));
  // A zero operand has no row: the cell formula would give (0 - 1) * 10 + 4 = -6, before the
  // grid's start.
  lines.push_back(Answer("x", 0, 5, true, 1000, 401));
  lines.push_back(Answer(":", 120, 12, true, 1000, 402));

  const std::vector<TChildReport> children = Collect(lines);
  ASSERT_EQ(children.size(), 1u);
  const TChildReport& child = children[0];
  for (const TCase& c : cases) {
    // The comparison picks the grid: false is 0, multiplication; true is 1, division.
    const TFactTally& fact = child.Grids[c.Operation[0] == ':'][(c.Row - 1) * kGridSize + (c.Column - 1)];
    EXPECT_EQ(StateOf(fact), c.State) << c.What;
    EXPECT_EQ(fact.Asked, c.Answers.size()) << c.What;
  }
  // Indices count from 0 here, so 3 * kGridSize + 3 is row 4, column 4.
  EXPECT_EQ(StateOf(child.Grids[0][3 * kGridSize + 3]), TFactState::Fluent) << "4 x 4 by time";
  EXPECT_EQ(StateOf(child.Grids[0][3 * kGridSize + 4]), TFactState::NeedsPractice) << "4 x 5 by UTC";
  std::uint32_t asked = 0;
  for (const auto& grid : child.Grids)
    for (const TFactTally& fact : grid) asked += fact.Asked;
  // The cases give 24 answers, 4 x 4 three, 4 x 5 two and the facts outside three: 32 in all, 29
  // of them in cells.
  EXPECT_EQ(asked, child.Answers - 3) << "12 x 8, 0 x 5 and 120 : 12 stay outside the grids";
  EXPECT_EQ(child.FrameTimed, 4u) << "the older lines";
  // The mean of the two times is 2000.5, and the half is dropped.
  EXPECT_EQ(child.Grids[0][2 * kGridSize + 1].MedianMilliseconds, 2000u) << "3 x 2: 1000 and 3001 ms";
}

TEST(FactGridTest, ChildrenRangesDaysAndMissedFacts) {
  std::vector<TLine> lines;
  const auto add = [&](const char* name, int range, const char* time, int first, int second, const char* typed,
                       unsigned ms) {
    TLine l;
    l.Id = "d1-" + std::to_string(lines.size());
    l.Name = name;
    l.Range = range;
    l.Time = time;
    l.First = first;
    l.Second = second;
    l.Expected = first * second;
    l.Typed = typed;
    // Right follows from the typed text, so a caller cannot pass a contradicting flag; 96 for 12 x
    // 8 is Budi's only right answer.
    l.Right = std::to_string(l.Expected) == typed;
    l.Ms = ms;
    lines.push_back(l);
  };
  add("budi", 10, "2026-12-14T08:00:00+07:00", 7, 8, "54", 4000);
  add("Budi", 10, "2026-12-15T08:00:00+07:00", 7, 8, "54", 3000);
  add("BUDI", 10, "2026-12-15T23:30:00+07:00", 7, 8, "48", 1000);  // 16:30 UTC: still the 15th where it was played
  add("Budi", 100, "2026-12-16T08:00:00+07:00", 12, 8, "96", 2000);
  // The range comes from the line, not from the operands: 6 x 9 would fit range 10 but counts in
  // range 100.
  add("Budi", 100, "2026-12-16T08:01:00+07:00", 6, 9, "56", 6000);
  add("Siti", 1000, "2026-12-16T08:00:00+07:00", 120, 8, "960", 5000);

  const std::vector<TChildReport> children = Collect(lines);
  ASSERT_EQ(children.size(), 2u) << "names match ignoring the case of a-z";
  const TChildReport& budi = children[0];
  EXPECT_EQ(budi.Key, "BUDI");
  EXPECT_EQ(budi.Name, "Budi") << "as in the latest line";
  EXPECT_EQ(budi.Answers, 5u);
  EXPECT_EQ(budi.Right, 1u);
  // The times sort to 1000, 2000, 3000, 4000, 6000. Wrong answers count too, or only the 2000 of
  // 12 x 8 would remain.
  EXPECT_EQ(budi.MedianMilliseconds, 3000u);
  EXPECT_EQ(budi.Days.size(), 3u);
  EXPECT_EQ(budi.Days.at(budi.LastDay).Answers, 2u);
  EXPECT_EQ(budi.Ranges[0].Answers, 3u);
  EXPECT_EQ(budi.Ranges[0].MedianMilliseconds, 3000u);
  EXPECT_EQ(budi.Ranges[1].Answers, 2u);
  EXPECT_EQ(budi.Ranges[1].Right, 1u);
  EXPECT_EQ(budi.Ranges[1].MedianMilliseconds, 4000u) << "the mean of the middle two";
  // Misses are gathered over all ranges, one entry per fact: 7 x 8 missed three times comes before
  // 6 x 9 missed once.
  ASSERT_EQ(budi.Missed.size(), 2u);
  EXPECT_EQ(budi.Missed[0].First, 7);
  EXPECT_EQ(budi.Missed[0].Second, 8);
  EXPECT_EQ(budi.Missed[0].Wrong, 3u);
  // Each wrong answer typed is tallied by its text: 54 on two days, 48 once.
  EXPECT_EQ(budi.Missed[0].Typed, (std::map<std::string, std::uint32_t>{{"48", 1}, {"54", 2}}));
  EXPECT_EQ(budi.Missed[1].Expected, 54);
  EXPECT_EQ(children[1].Ranges[2].Answers, 1u);
}

}  // namespace
