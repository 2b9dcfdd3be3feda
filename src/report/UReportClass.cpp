// The class page: every child with the facts that need practice, known and
// fluent, the share right in each range, those who need attention first; the
// class's fact overview and its progress over the weeks.
#include <algorithm>

#include "UHtml.h"
#include "UReportCharts.h"
#include "UReportGrids.h"
#include "UReportNeeds.h"
#include "UReportPages.h"
#include "UReportText.h"

namespace {

// The index is the child's place in the report's children, not the row's place in this table, so
// the link keeps its target however the rows are ordered. A child counts as needing attention
// exactly when AttentionReasons gives at least one reason: that decides the row's class, the flag
// and the small text under the name.
void AppendChildRow(std::string& out, const TChildReport& child, std::size_t index, const TClassNorms& norms) {
  const std::vector<std::string> reasons = AttentionReasons(child, norms);
  const std::vector<std::size_t> behind = RangesBehind(child, norms);
  const TStateCounts counts = CountStates(child);
  out += reasons.empty() ? "<tr><td></td><td>" : "<tr class=\"attention\"><td>⚑</td><td>";
  out += "<a href=\"#" + ChildAnchor(index) + "\">";
  AppendEscaped(out, child.Name);
  out += "</a>";
  if (!reasons.empty()) {
    out += "<small>";
    for (std::size_t i = 0; i < reasons.size(); ++i) {
      out += i ? "; " : "";
      AppendEscaped(out, reasons[i]);
    }
    out += "</small>";
  }
  out += "</td>";
  // The counts are indexed by the state's enum value. Facts never asked and facts still being
  // learned get no column, so these three figures need not add up to the number of facts. Their
  // order must match the header written by AppendChildTable.
  for (const TFactState state : {TFactState::NeedsPractice, TFactState::Known, TFactState::Fluent}) {
    out += "<td>";
    AppendNumber(out, counts[static_cast<std::size_t>(state)]);
    out += "</td>";
  }
  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    const TRangeTally& range = child.Ranges[i];
    // RangesBehind names ranges by their index in kRanges, the same index that picks the tally, so
    // the mark lands in the right column.
    const bool low = std::find(behind.begin(), behind.end(), i) != behind.end();
    out += low ? "<td class=\"low\">▼ " : "<td>";
    out += SharePercent(range.Right, range.Answers);
    // A range without answers shows no count.
    if (range.Answers > 0) out += "<small>dari " + std::to_string(range.Answers) + "</small>";
    out += "</td>";
  }
  out += "<td>" + DayMonthText(child.LastDay) + "</td></tr>";
}

// The norms are worked out once and used for the note, each child's row and the closing row, so
// all three speak of the same class figures. The thresholds in the note come from the constants,
// so the text follows when a constant changes.
void AppendChildTable(std::string& out, const std::vector<TChildReport>& children) {
  const TClassNorms norms = ClassNorms(children);
  out += "<p class=\"note\">⚑ perlu perhatian: ▼ benar kurang dari ";
  AppendNumber(out, kAttentionShare);
  out += "% dan sedikitnya ";
  AppendNumber(out, kAttentionGap);
  out += " poin di bawah seluruh kelas, pada angka yang dijawab sedikitnya ";
  AppendNumber(out, kAttentionAnswers);
  out += " kali; atau ";
  AppendNumber(out, kAttentionFacts);
  out += " fakta atau lebih perlu latihan, sedikitnya satu setengah kali anak di tengah kelas (";
  AppendNumber(out, norms.MedianPractice);
  out += "). Anak bertanda ⚑ di atas, lalu yang paling banyak fakta perlu latihan.</p><table class=\"figures class\"><tr><th></th><th>Nama</th><th>✗ perlu latihan</th>"
         "<th>✓ bisa</th><th>★ lancar</th>";
  for (const std::int32_t range : kRanges) out += "<th>Benar " + RangeName(range) + "</th>";
  out += "<th>Terakhir bermain</th></tr>";
  // ClassOrder yields indices into children, not copies; the index goes along to the row because
  // its link is built from it.
  for (const std::size_t i : ClassOrder(children)) AppendChildRow(out, children[i], i, norms);
  // The empty cells keep this row in step with the header: flag, name, three counts, one cell per
  // range, last day.
  out += "<tr class=\"all\"><td></td><td>Seluruh kelas</td><td></td><td></td><td></td>";
  // A negative share stands for no figure and prints a dash. Others are handed on as parts of
  // 1000: 873 goes in as 873 right out of 1000, which is 87.3 per cent before any rounding.
  for (const std::int32_t perMille : norms.SharePerMille)
    out += "<td>" + (perMille < 0 ? std::string("–") : SharePercent(static_cast<std::uint32_t>(perMille), 1000)) + "</td>";
  out += "<td></td></tr></table>";
}

// The tallies are made once and serve both grids, multiplication first. The number of children
// goes along because the shading depends on the share of the class.
void AppendOverview(std::string& out, const std::vector<TChildReport>& children) {
  const TClassFacts facts = ClassFacts(children);
  out += "<h3>Fakta yang perlu dilatih di kelas</h3><p class=\"note\">Angka di kotak: berapa anak yang jawaban "
         "terakhirnya salah (perlu latihan); makin gelap, makin banyak anak. Kotak kosong: tidak ada.</p>"
         "<div class=\"grids\">";
  AppendClassGrid(out, facts, children.size(), false);
  AppendClassGrid(out, facts, children.size(), true);
  out += "</div>";
}

// Only pointers to the children's timelines are gathered, so a class's many answers are not
// copied; children must stay unchanged while they are in use. Table and chart get the same weeks
// and so show the same span.
void AppendClassWeeks(std::string& out, const std::vector<TChildReport>& children, const TSheet& sheet) {
  std::vector<const std::vector<TTimedAnswer>*> timelines;
  for (const TChildReport& child : children) timelines.push_back(&child.Timeline);
  const std::vector<TWeekTally> weeks = WeeksToShow(WeeklyProgress(timelines, sheet.Period.First, sheet.LastDay));
  out += "<h3>Kemajuan kelas per minggu</h3>";
  // There may be no week to show, and back() on an empty vector is undefined.
  if (!weeks.empty()) {
    out += "<p>Fakta baru lancar minggu ini (semua anak): <b>";
    AppendNumber(out, weeks.back().NewFluent);
    out += "</b>.</p>";
  }
  out += "<div class=\"pair\"><div>";
  AppendWeeksTable(out, weeks, true);
  out += "</div><div>";
  AppendWeeklyChart(out, weeks);
  out += "<p class=\"note\">Fakta bisa (terang) dan lancar (gelap) di akhir minggu, semua anak.</p></div></div>";
}

}  // namespace

// Without children the tables are left out, devices included, but the definitions still follow and
// the section is still closed.
void AppendClassPage(std::string& out, const std::vector<TChildReport>& children, const TSheet& sheet, bool first,
                     const std::string& devices) {
  OpenPage(out, "kelas", first);
  AppendSheetLine(out, sheet);
  out += "<h2>Halaman kelas</h2>";
  std::uint32_t frameTimed = 0;
  if (children.empty()) {
    out += "<p>Belum ada jawaban yang tercatat dalam periode ini.</p>";
  } else {
    for (const TChildReport& child : children) frameTimed += child.FrameTimed;
    AppendChildTable(out, children);
    // Appended as markup without escaping, so the caller must pass finished HTML; an empty string
    // adds nothing.
    out += devices;
    AppendOverview(out, children);
    AppendClassWeeks(out, children, sheet);
  }
  AppendDefinitions(out, frameTimed);
  out += "</section>";
}
