// Who needs help: the class page's order and marks, the class's overview of
// the facts that need practice, and the summary's rows for a spreadsheet,
// from a record whose needs are known.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "UReport.h"
#include "UReportNeeds.h"
#include "UReportSummary.h"

namespace {

using reporttest::TRecordMaker;

// Ayu knows her facts and range 100; Budi misses 7 x 8 and 6 x 9 and half
// of range 100; Citra misses 7 x 8 and 13 other facts; Dewi has played once.
TRecordMaker KnownNeeds() {
  TRecordMaker m;
  // Ayu gets each of 2 x 1 to 2 x 9 right on two days, since a single right answer would leave a
  // fact at Learning. Two within 3 s make it Fluent.
  for (int b = 1; b <= 9; ++b) {
    m.Add("Ayu", "2026-12-14T08:00:00+07:00", "x", 2, b, true, 1500);
    m.Add("Ayu", "2026-12-15T08:00:00+07:00", "x", 2, b, true, 1500);
  }
  // The first operands 11 to 20 lie beyond the grids' ten rows, so these answers raise Ayu's share
  // in range 100 without filling a cell.
  for (int a = 11; a <= 20; ++a) m.Add("Ayu", "2026-12-15T09:00:00+07:00", "x", a, 2, true, 3000, 100);
  m.Add("Budi", "2026-12-14T08:00:00+07:00", "x", 7, 8, false);
  m.Add("Budi", "2026-12-14T08:01:00+07:00", "x", 6, 9, false);
  // Only even i are right, which gives Budi 5 of 10 in range 100. His five misses here add nothing
  // to his two facts that need practice, as 11 x 3 and up have no cell.
  for (int i = 0; i < 10; ++i)
    m.Add("Budi", "2026-12-15T08:0" + std::to_string(i) + ":00+07:00", "x", 11 + i, 3, i % 2 == 0, 4000, 100);
  for (int b = 1; b <= 10; ++b) m.Add("Citra", "2026-12-15T09:00:00+07:00", "x", 3, b, false);
  // The dividend is a * 5 so that the division is exact: 20 : 5, 25 : 5 and 30 : 5 fall in row 5,
  // columns 4 to 6. With the ten facts 3 x b and 7 x 8, Citra misses 14.
  for (int a = 4; a <= 6; ++a) m.Add("Citra", "2026-12-15T09:00:00+07:00", ":", a * 5, 5, false);
  m.Add("Citra", "2026-12-15T09:00:00+07:00", "x", 7, 8, false);
  m.Add("Dewi", "2026-12-16T09:00:00+07:00", "x", 1, 1, true);
  return m;
}

TEST(ClassNeedsTest, ChildrenWhoNeedAttentionComeFirstWithTheirReasons) {
  const std::vector<TChildReport> children = CollectChildren(KnownNeeds().Records());
  ASSERT_EQ(children.size(), 4u);
  std::vector<std::string> order;
  // ClassOrder gives indices into children and leaves the vector as collected: Ayu, Budi, Citra,
  // Dewi. The fixed indices 0 to 3 below rely on that order.
  for (const std::size_t i : ClassOrder(children)) order.push_back(children[i].Name);
  EXPECT_EQ(order, (std::vector<std::string>{"Citra", "Budi", "Ayu", "Dewi"}));

  const TClassNorms norms = ClassNorms(children);
  // Ayu's 18 and Dewi's 1 are the right answers; the 35 are 18 + 2 + 14 + 1. The integer division
  // drops the fraction, leaving 542.
  EXPECT_EQ(norms.SharePerMille[0], 19 * 1000 / 35) << "range 10: 19 of 35 right";
  EXPECT_EQ(norms.SharePerMille[1], 750) << "range 100: 15 of 20";
  // Nobody answered in range 1000; -1 keeps that apart from a share of 0, where every answer was
  // wrong.
  EXPECT_EQ(norms.SharePerMille[2], -1);
  // With four children the median is the mean of the middle two: (0 + 2) / 2 = 1.
  EXPECT_EQ(norms.MedianPractice, 1u) << "0, 0, 2, 14";
  EXPECT_EQ(AttentionReasons(children[0], norms), std::vector<std::string>{}) << "Ayu";
  EXPECT_EQ(AttentionReasons(children[1], norms),
            std::vector<std::string>{"benar jauh di bawah kelas: angka di bawah 100"})
      << "Budi: 50 % against the class's 75 %; two answers of range 10 are too few to count";
  EXPECT_EQ(AttentionReasons(children[2], norms),
            (std::vector<std::string>{"benar jauh di bawah kelas: angka di bawah 10", "14 fakta perlu latihan"}))
      << "Citra";
  EXPECT_EQ(AttentionReasons(children[3], norms), std::vector<std::string>{}) << "Dewi: one answer is no reason";
  // The result holds range indices, not limits: 0 is range 10, 1 is range 100.
  EXPECT_EQ(RangesBehind(children[1], norms), std::vector<std::size_t>{1});

  const TStateCounts ayu = CountStates(children[0]);
  EXPECT_EQ(ayu[static_cast<int>(TFactState::Fluent)], 9u);
  // The 200 are the cells of both grids, 10 x 10 each.
  EXPECT_EQ(ayu[static_cast<int>(TFactState::NotAsked)], 200u - 9u);
  const TStateCounts budi = CountStates(children[1]);
  EXPECT_EQ(budi[static_cast<int>(TFactState::NeedsPractice)], 2u) << "range 100's facts lie outside the grids";
}

TEST(ClassNeedsTest, OverviewCountsTheChildrenWhoNeedPracticeOnEachFact) {
  const std::vector<TChildReport> children = CollectChildren(KnownNeeds().Records());
  const TClassFacts facts = ClassFacts(children);
  // Rows and columns count from 1 but the grid is a flat array, row by row: 7 x 8 is at 6 * 10 + 7
  // = 67.
  const auto cell = [](int row, int column) { return (row - 1) * kGridSize + (column - 1); };
  EXPECT_EQ(facts.NeedPractice[0][cell(7, 8)], 2u) << "Budi and Citra";
  EXPECT_EQ(facts.NeedPractice[0][cell(6, 9)], 1u);
  EXPECT_EQ(facts.NeedPractice[0][cell(3, 4)], 1u);
  EXPECT_EQ(facts.NeedPractice[1][cell(5, 4)], 1u) << "20 : 5 = 4 in row 5, column 4";
  EXPECT_EQ(facts.NeedPractice[0][cell(2, 3)], 0u);
  EXPECT_EQ(facts.Fluent[0][cell(2, 3)], 1u) << "Ayu";
  std::uint32_t total = 0;
  for (const auto& grid : facts.NeedPractice)
    for (const std::uint32_t n : grid) total += n;
  EXPECT_EQ(total, 2u + 14u);

  TReportOptions options;
  options.Today = "2026-12-16";
  const std::string page = MakeReport(KnownNeeds().Records(), options);
  const std::size_t citra = page.find(">Citra</a>"), budi = page.find(">Budi</a>"), ayu = page.find(">Ayu</a>");
  EXPECT_LT(citra, budi);
  EXPECT_LT(budi, ayu);
  EXPECT_NE(page.find("title=\"7 × 8 = 56: 2 anak perlu latihan, 0 anak lancar\""), std::string::npos);
  // The list follows the grid's order, not the record's, where 7 x 8 was missed first.
  EXPECT_NE(page.find("Perlu latihan sekarang:</b> 6 × 9, 7 × 8."), std::string::npos) << "Budi's list";
}

TEST(ClassNeedsTest, SummaryHasARowPerChildAndFactAsked) {
  TRecordMaker m;
  m.Add("Budi", "2026-12-14T08:00:00+07:00", "x", 7, 8, true, 5000);
  // This later miss decides the last answer and the state, while the median takes both times:
  // (5000 + 3000) / 2 = 4000.
  m.Add("Budi", "2026-12-15T08:00:00+07:00", "x", 7, 8, false, 3000);
  m.Add("Budi", "2026-12-15T08:01:00+07:00", ":", 56, 8, true, 1000);
  m.Add("Budi", "2026-12-15T08:02:00+07:00", ":", 56, 8, true, 2000);
  m.Add("Budi", "2026-12-15T08:03:00+07:00", "x", 12, 8, true, 2000, 100);  // outside the grids
  // The leading = gets an apostrophe in front; the comma and the quotes make the field quoted,
  // with inner quotes doubled.
  m.Add("=cmd|' /C calc'!A0, \"x\"", "2026-12-10T08:00:00+07:00", "x", 2, 2, true, 2000);
  TReportOptions options;
  EXPECT_EQ(MakeSummary(m.Records(), options),
            "\xEF\xBB\xBFnama,operasi,a,b,hasil,ditanya,benar,terakhir,keadaan,waktu_median_ms\r\n"
            "\"'=cmd|' /C calc'!A0, \"\"x\"\"\",kali,2,2,4,1,1,benar,mulai bisa,2000\r\n"
            "Budi,kali,7,8,56,2,1,salah,perlu latihan,4000\r\n"
            "Budi,bagi,56,8,7,2,2,benar,lancar,1500\r\n");
  // Both ends of the period count. The answer of the 10th falls out, the one of the 14th stays,
  // and 7 x 8 is judged on that answer alone: right once, so no longer in need of practice.
  options.From = "2026-12-11";
  options.To = "2026-12-14";
  EXPECT_EQ(MakeSummary(m.Records(), options),
            "\xEF\xBB\xBFnama,operasi,a,b,hasil,ditanya,benar,terakhir,keadaan,waktu_median_ms\r\n"
            "Budi,kali,7,8,56,1,1,benar,mulai bisa,5000\r\n");
}

}  // namespace
