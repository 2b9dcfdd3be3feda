// Progress over weeks: Monday to Sunday by the date where each answer was
// written, across a month's and a year's end, within the report's period,
// for one child and for a class; each sheet says the period.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "UReport.h"
#include "UReportWeeks.h"
#include "UTimeStamp.h"

namespace {

using reporttest::TRecordMaker;

// Turns a written date into the day number that the periods and weeks are compared by; a date that
// does not parse is reported with its text.
std::int32_t Day(const char* text) {
  std::int32_t day = 0;
  EXPECT_TRUE(ParseDay(text, day)) << text;
  return day;
}

// Answers of two children around New Year, shared by the tests below. Their dates, offsets and
// times in milliseconds decide the expected counts, so a changed line changes the numbers in more
// than one test.
TRecordMaker TurnOfTheYear() {
  TRecordMaker m;
  // Sunday where it was written (Monday 04:30 in UTC): the week of 21 December.
  m.Add("Budi", "2026-12-27T23:30:00-05:00", "x", 2, 3, true, 1000);
  // The second right answer to 2 x 3 after that of the 27th; the two together make the fact known
  // and fluent in the week of 28 December.
  m.Add("Budi", "2026-12-31T10:00:00+07:00", "x", 2, 3, true, 1000);
  m.Add("Budi", "2027-01-02T10:00:00+07:00", "x", 4, 4, false, 5000);
  m.Add("Budi", "2027-01-05T08:00:00+07:00", "x", 2, 3, false, 1000);
  m.Add("Budi", "2027-01-07T08:00:00+07:00", "x", 9, 9, true, 1000);  // after the period
  m.Add("Siti", "2027-01-01T09:00:00+07:00", "x", 5, 5, true, 2000);
  m.Add("Siti", "2027-01-01T09:01:00+07:00", "x", 5, 5, true, 2000);
  return m;
}

TEST(WeeksTest, WeeksRunMondayToSundayWhereTheAnswerWasWritten) {
  // A Sunday ends its week, so 3 January goes back six days to Monday, 28 December, across the
  // year's end.
  EXPECT_EQ(WeekStart(Day("2027-01-03")), Day("2026-12-28")) << "a Sunday";
  EXPECT_EQ(WeekStart(Day("2027-01-04")), Day("2027-01-04")) << "a Monday";
  EXPECT_EQ(WeekStart(Day("1969-12-31")), Day("1969-12-29")) << "before 1970";

  // First keeps its default, so the period has no start of its own and the number of weeks comes
  // from kWeeksShown.
  TPeriod period;
  period.Last = Day("2027-01-06");
  const std::vector<TChildReport> children = CollectChildren(TurnOfTheYear().Records(), period);
  ASSERT_EQ(children.size(), 2u);
  const std::vector<TWeekTally> weeks = WeeklyProgress({&children[0].Timeline}, period.First, period.Last);
  ASSERT_EQ(weeks.size(), static_cast<std::size_t>(kWeeksShown));
  EXPECT_EQ(weeks.front().FirstDay, Day("2026-11-16"));
  EXPECT_EQ(weeks.back().FirstDay, Day("2027-01-04"));
  EXPECT_EQ(weeks.back().LastDay, Day("2027-01-06")) << "the period's last day";
  const TWeekTally& before = weeks[5];  // 21-27 Dec
  EXPECT_EQ(before.Answers, 1u);
  EXPECT_EQ(before.Known, 0u) << "right once";
  // Budi's answers of 31 December and 2 January: one right in 1000 ms, one wrong in 5000 ms, and
  // the median of the two is their mean, 3000.
  const TWeekTally& turn = weeks[6];  // 28 Dec - 3 Jan
  EXPECT_EQ(turn.LastDay, Day("2027-01-03"));
  EXPECT_EQ(turn.Answers, 2u);
  EXPECT_EQ(turn.Right, 1u);
  EXPECT_EQ(turn.MedianMilliseconds, 3000u);
  EXPECT_EQ(turn.Known, 1u);
  EXPECT_EQ(turn.Fluent, 1u);
  EXPECT_EQ(turn.NewFluent, 1u);
  EXPECT_EQ(weeks[7].Answers, 1u) << "9 x 9 of the 7th is outside the period";
  // The wrong answer of 5 January takes 2 x 3 out of the fluent facts again, so the count can fall
  // from one week to the next.
  EXPECT_EQ(weeks[7].Fluent, 0u) << "2 x 3 answered wrong";
  EXPECT_EQ(weeks[7].NewFluent, 0u);

  const std::vector<TWeekTally> both =
      WeeklyProgress({&children[0].Timeline, &children[1].Timeline}, period.First, period.Last);
  EXPECT_EQ(both[6].Answers, 4u);
  EXPECT_EQ(both[6].Fluent, 2u) << "2 x 3 of Budi, 5 x 5 of Siti";
  EXPECT_EQ(both[6].NewFluent, 2u);
  // The times of both children are put together before the median is taken: 1000, 2000, 2000, 5000
  // gives 2000.
  EXPECT_EQ(both[6].MedianMilliseconds, 2000u);
}

TEST(WeeksTest, ThePeriodLimitsTheAnswersAndTheWeeks) {
  TPeriod period;
  // A Wednesday. Its week is still shown from Monday the 28th, but answers before the 30th do not
  // count.
  period.First = Day("2026-12-30");
  period.Last = Day("2027-01-06");
  const std::vector<TChildReport> children = CollectChildren(TurnOfTheYear().Records(), period);
  const std::vector<TWeekTally> weeks = WeeklyProgress({&children[0].Timeline}, period.First, period.Last);
  ASSERT_EQ(weeks.size(), 2u) << "the weeks that reach into the period";
  EXPECT_EQ(weeks[0].FirstDay, Day("2026-12-28"));
  EXPECT_EQ(weeks[0].Answers, 2u);
  EXPECT_EQ(weeks[0].Fluent, 0u) << "the answer of the 27th is outside the period: 2 x 3 right once";
  // Those of 31 December, 2 January and 5 January; the 27th lies before the period and the 7th
  // after it.
  EXPECT_EQ(children[0].Answers, 3u);
}

TEST(WeeksTest, EverySheetSaysThePeriodAndTheDayItWasMade) {
  TReportOptions options;
  options.Today = "2027-01-07";
  options.From = "2026-12-28";
  options.To = "2027-01-06";
  const std::string page = MakeReport(TurnOfTheYear().Records(), options);
  const std::string sheet = "<p class=\"sheet\">Laporan Numbrina · Periode: 28 Des 2026 – 6 Jan 2027 · Dibuat 7 Jan 2027</p>";
  std::size_t sheets = 0;
  // Searching on from at + 1 finds the next copy of the line instead of the same one again.
  for (std::size_t at = page.find(sheet); at != std::string::npos; at = page.find(sheet, at + 1)) ++sheets;
  EXPECT_EQ(sheets, 3u) << "the class page and two children";
  EXPECT_NE(page.find(">28 Des</text>"), std::string::npos) << "the month named on the week chart";
  EXPECT_NE(page.find(">4 Jan</text>"), std::string::npos) << "and where it turns";
  EXPECT_NE(page.find("<td>28 Des 2026 – 3 Jan 2027</td>"), std::string::npos);

  // Clears From and To, so the sheet words the period as all answers up to Today.
  options = {};
  options.Today = "2027-01-07";
  EXPECT_NE(MakeReport(TurnOfTheYear().Records(), options).find("Periode: semua jawaban sampai 7 Jan 2027"),
            std::string::npos);
}

}  // namespace
