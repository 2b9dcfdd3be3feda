// Practice mode in the report: a child's answers in time order, and the facts
// practice mode works on named on the page of a child who practised.
#include <gtest/gtest.h>

#include "RecordLines.h"
#include "UReport.h"
#include "UReportPractice.h"
#include "URecordReader.h"

namespace {

// Sends the lines through the CSV text and the reader, so the tests see records as they come from
// a file.
TRecordSet Record(const std::vector<TLine>& lines) {
  std::string text;
  for (const TLine& line : lines) text += Csv(line);
  TRecordSet set;
  ReadRecordText(WithHeader(text), set);
  return set;
}

// Builds one answer in range 100. A wrong one is typed as the product plus one: 7 x 8 gives
// Expected 56 and Typed "57". The time stays text, so a test can choose its offset from UTC.
TLine Answer(std::string id, std::string name, std::string time, int first, int second, bool right, int practice) {
  TLine line;
  line.Id = std::move(id);
  line.Name = std::move(name);
  line.Time = std::move(time);
  line.Range = 100;
  line.First = first;
  line.Second = second;
  line.Expected = first * second;
  line.Typed = std::to_string(right ? first * second : first * second + 1);
  line.Right = right ? 1 : 0;
  line.Practice = practice;
  return line;
}

TEST(ReportPractice, AChildsAnswersComeByTimeWhicheverFileOrderAndCase) {
  // The lines stand out of time order on purpose, and Siti's name is spelled in three ways.
  const TRecordSet record = Record({
      Answer("a-3", "SITI", "2026-12-16T09:00:03+07:00", 3, 3, true, 0),
      Answer("a-1", "siti", "2026-12-16T09:00:01+07:00", 1, 1, false, 0),
      Answer("b-1", "Budi", "2026-12-16T09:00:00+07:00", 9, 9, true, 0),
      Answer("a-2", "Siti", "2026-12-16T01:00:02Z", 2, 2, true, 0),  // 08:00:02 at +07:00: the first
  });
  const std::vector<TPracticeAnswer> answers = PracticeAnswersOf(record, "Siti");
  // Three of the four lines are Siti's. The first factors 2, 1, 3 then tell which answer stands
  // where.
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].First, 2);
  EXPECT_EQ(answers[1].First, 1);
  EXPECT_FALSE(answers[1].Right);
  EXPECT_EQ(answers[2].First, 3);
}

TEST(ReportPractice, TheChildsPageNamesTheFactsInWorkOnlyForAChildWhoPractised) {
  const TRecordSet record = Record({
      Answer("a-1", "Siti", "2026-12-16T09:00:01+07:00", 7, 8, false, 1),
      Answer("a-2", "Siti", "2026-12-16T09:00:02+07:00", 2, 3, true, 1),
      Answer("a-3", "Siti", "2026-12-16T09:00:03+07:00", 6, 9, false, 1),
      Answer("b-1", "Budi", "2026-12-16T09:00:04+07:00", 4, 8, false, 0),
  });
  const auto work = PracticeWorkByChild(record);
  // Budi's answer is wrong too, but it was not given in practice, so he has no entry.
  ASSERT_EQ(work.size(), 1u);
  // The map is keyed by the name in capitals. 2 x 3 was right, so it is not among the facts in
  // work.
  EXPECT_EQ(PracticeFactsText(work.at("SITI")), "7 × 8, 6 × 9");
  const std::string page = MakeReport(record, {});
  EXPECT_NE(page.find("Mode latihan sedang melatih: 7 × 8, 6 × 9."), std::string::npos);
  EXPECT_EQ(page.find("Mode latihan sedang melatih: 4 × 8"), std::string::npos);
}

}  // namespace
