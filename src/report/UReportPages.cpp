/*
 * Writes the report's pages by appending HTML to one string, piece by piece and in reading order.
 * AppendChildPage drives the file: it opens the section, computes the child's weeks and state
 * counts once, then calls the helpers for grids, lists, tables and charts and closes the section.
 * The helpers outside the unnamed namespace serve other pages too. Since nothing is built as a
 * tree, each opening tag must be matched by hand, sometimes several calls later.
 */
#include "UReportPages.h"

#include <algorithm>

#include "UHtml.h"
#include "UReportCharts.h"
#include "UReportGrids.h"
#include "UReportNeeds.h"
#include "UReportText.h"

namespace {

constexpr std::size_t kMissedShown = 8;
constexpr std::size_t kMissedPrinted = 4;  // the rest only on the screen: a child's page fits one sheet
constexpr std::size_t kWrongAnswersShown = 5;

void AppendRanges(std::string& out, const TChildReport& child) {
  out += "<table class=\"figures\"><tr><th>Angka</th><th>Jawaban</th><th>Benar</th>"
         "<th>Waktu (median)</th></tr>";
  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    const TRangeTally& range = child.Ranges[i];
    out += "<tr><td>" + RangeName(kRanges[i]) + "</td><td>";
    AppendNumber(out, range.Answers);
    out += "</td><td>";
    out += SharePercent(range.Right, range.Answers);
    out += "</td><td>";
    // The median means nothing without answers, so a dash stands there instead of a time of zero.
    out += range.Answers ? SecondsText(range.MedianMilliseconds) : "–";
    out += "</td></tr>";
  }
  out += "</table>";
}

// Shows up to kMissedShown facts in the order child.Missed has them; that order is taken as given,
// not made here.
void AppendMissed(std::string& out, const TChildReport& child) {
  out += "<h3>Soal yang paling sering salah</h3>";
  if (child.Missed.empty()) {
    out += "<p>Belum ada jawaban yang salah.</p>";
    return;
  }
  out += "<table class=\"figures missed\"><tr><th>Soal</th><th>Salah</th><th>Jawaban yang diberikan</th></tr>";
  for (std::size_t i = 0; i < child.Missed.size() && i < kMissedShown; ++i) {
    const TMissedFact& missed = child.Missed[i];
    // Count and answer change places so that the sort can go by count. It is stable, so answers
    // given equally often keep the order of missed.Typed.
    std::vector<std::pair<std::uint32_t, std::string>> typed;
    for (const auto& [answer, count] : missed.Typed) typed.emplace_back(count, answer);
    std::stable_sort(typed.begin(), typed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Rows 0 to 3 are plain, rows 4 to 7 carry the class "more", by which the style sheet can tell
    // them apart.
    out += i < kMissedPrinted ? "<tr><td>" : "<tr class=\"more\"><td>";
    AppendEscaped(out, FactText(missed.IsDivision, missed.First, missed.Second, missed.Expected));
    out += "</td><td>";
    AppendNumber(out, missed.Wrong);
    out += " kali</td><td>";
    for (std::size_t t = 0; t < typed.size() && t < kWrongAnswersShown; ++t) {
      out += t ? ", → " : "→ ";
      // An empty answer would leave nothing to see after the arrow, so a word takes its place.
      // Typed text is escaped before it enters the HTML.
      AppendEscaped(out, typed[t].second.empty() ? "(kosong)" : typed[t].second);
      // The count is left out for an answer given once: \"→ 54 (3×), → 48\".
      if (typed[t].first > 1) out += " (" + std::to_string(typed[t].first) + "×)";
    }
    // The dots tell the reader that further wrong answers were cut off.
    if (typed.size() > kWrongAnswersShown) out += ", …";
    out += "</td></tr>";
  }
  out += "</table>";
}

// The facts whose last answer was wrong, written out: on paper no tooltip helps.
void AppendPracticeList(std::string& out, const TChildReport& child) {
  out += "<p class=\"practice\"><b>✗ Perlu latihan sekarang:</b> ";
  bool any = false;
  // The flag also picks the grid: false is index 0, multiplication, and true is index 1, division.
  for (const bool division : {false, true})
    for (int row = 1; row <= kGridSize; ++row)
      for (int column = 1; column <= kGridSize; ++column)
        if (StateOf(child.Grids[division][(row - 1) * kGridSize + (column - 1)]) == TFactState::NeedsPractice) {
          out += any ? ", " : "";
          // A division cell holds divisor and quotient, so the dividend is their product: row 7,
          // column 8 reads "56 : 7" here and "7 × 8" in the other grid.
          out += division ? std::to_string(row * column) + " : " + std::to_string(row)
                          : std::to_string(row) + " × " + std::to_string(column);
          any = true;
        }
  out += any ? ".</p>" : "tidak ada.</p>";
}

// Writes nothing at all when there is no map, when the child is not in it or when its list is
// empty, so the page shows no sentence without facts. The map is looked up by child.Key, not by
// the name as displayed.
void AppendPracticeNow(std::string& out, const TChildReport& child, const TSheet& sheet) {
  if (sheet.PracticeNow == nullptr) return;
  const auto found = sheet.PracticeNow->find(child.Key);
  if (found == sheet.PracticeNow->end() || found->second.empty()) return;
  out += "<p>Mode latihan sedang melatih: ";
  for (std::size_t i = 0; i < found->second.size(); ++i) {
    out += i ? ", " : "";
    AppendEscaped(out, found->second[i]);
  }
  out += ".</p>";
}

}  // namespace

// Index 0 gives "anak-1". Links and the page must use the same index, or the link leads to another
// child.
std::string ChildAnchor(std::size_t index) { return "anak-" + std::to_string(index + 1); }

// Leaves the section open: the caller appends the content and then the closing tag.
void OpenPage(std::string& out, const std::string& id, bool first) {
  out += first ? "<section class=\"page\" id=\"" : "<section class=\"page next\" id=\"";
  out += id;
  out += "\">";
}

void AppendSheetLine(std::string& out, const TSheet& sheet) {
  out += "<p class=\"sheet\">Laporan Numbrina · Periode: ";
  AppendEscaped(out, sheet.PeriodText);
  out += " · Dibuat ";
  AppendEscaped(out, sheet.MadeText);
  out += "</p>";
}

// Both headings have the same seven columns and the rows below serve both; with forClass the fact
// columns get the asterisk that AppendDefinitions explains.
void AppendWeeksTable(std::string& out, const std::vector<TWeekTally>& weeks, bool forClass) {
  out += forClass ? "<table class=\"figures weeks\"><tr><th>Minggu</th><th>Jawaban</th><th>Benar</th>"
                    "<th>Waktu (median)</th><th>Fakta bisa*</th><th>lancar*</th><th>baru lancar*</th></tr>"
                  : "<table class=\"figures weeks\"><tr><th>Minggu</th><th>Jawaban</th><th>Benar</th>"
                    "<th>Waktu (median)</th><th>Fakta bisa</th><th>lancar</th><th>baru lancar</th></tr>";
  for (const TWeekTally& week : weeks) {
    out += "<tr><td>" + WeekSpanText(week.FirstDay, week.LastDay) + "</td><td>";
    AppendNumber(out, week.Answers);
    out += "</td><td>" + SharePercent(week.Right, week.Answers) + "</td><td>";
    out += week.Answers ? SecondsText(week.MedianMilliseconds) : "–";
    out += "</td><td>";
    AppendNumber(out, week.Known);
    out += "</td><td>";
    AppendNumber(out, week.Fluent);
    out += "</td><td>";
    // A gain shows as "+3", while no gain stays a bare 0.
    if (week.NewFluent > 0) out += "+";
    AppendNumber(out, week.NewFluent);
    out += "</td></tr>";
  }
  out += "</table>";
}

// Drops leading weeks alone; a week without answers between others stays, so the rows remain
// consecutive. The list is taken by value, so the caller's weeks are untouched.
std::vector<TWeekTally> WeeksToShow(std::vector<TWeekTally> weeks) {
  // Counts the weeks to drop. The test empty + 1 < size spares the last week even if it has
  // nothing, and an empty list passes through unchanged. Of four weeks with the first two blank,
  // two are left.
  std::size_t empty = 0;
  while (empty + 1 < weeks.size() && weeks[empty].Answers == 0 && weeks[empty].Known == 0) ++empty;
  weeks.erase(weeks.begin(), weeks.begin() + static_cast<std::ptrdiff_t>(empty));
  return weeks;
}

// Explains the symbols from the same StateLooks table that the grids' looks come from, so names
// and meanings need changing in one place. The list item on times stays open across the condition
// below.
void AppendDefinitions(std::string& out, std::uint32_t frameTimed) {
  out += "<h3>Cara membaca laporan ini</h3><ul class=\"defs\">";
  for (int i = 0; i < kFactStates; ++i) {
    const TStateLook& look = StateLooks()[i];
    out += "<li>";
    AppendStateSymbol(out, look);
    out += " <b>";
    out += look.Name;
    out += "</b>: ";
    out += look.Meaning;
    out += ".</li>";
  }
  out += "<li>Kotak perkalian a × b ada di baris a, kolom b; kotak pembagian a : b = c ada di baris b (pembagi), "
         "kolom c (hasil bagi). Hanya soal dengan angka 1 sampai 10 masuk kotak; semua jawaban dihitung pada "
         "angka per rentang (seperti pintu permainan: angka di bawah 10, 100, 1000, 10000).</li>"
         "<li><b>Benar</b>: bagian jawaban yang benar. <b>Waktu (median)</b>: separuh jawaban diberikan lebih "
         "cepat dari waktu ini, dihitung dari soal tampil lengkap (angkanya berhenti bergulir) sampai Enter "
         "ditekan.";
  // The note on older timings appears just when such answers exist; frameTimed is their number.
  if (frameTimed > 0) {
    out += " ";
    AppendNumber(out, frameTimed);
    out += " jawaban dari catatan lama diukur sejak soal mulai tampil, termasuk angka yang bergulir: waktunya "
           "bisa lebih lama dari sebenarnya, sehingga jawaban itu hanya dihitung cepat bila tetap dalam 3 detik.";
  }
  out += "</li><li><b>Minggu</b>: Senin sampai Minggu. <b>Fakta bisa</b> dan <b>lancar</b>: keadaan fakta di akhir "
         "minggu (bisa termasuk yang lancar); <b>baru lancar</b>: lancar di akhir minggu itu, belum di akhir minggu "
         "sebelumnya. Di halaman kelas (*) jumlah semua anak.</li>"
         "<li>Semua angka hanya menghitung jawaban dalam periode laporan.</li></ul>";
}

// Page order matters: the grids and practice lists come first, then figures and charts. Weeks and
// counts are computed before any of their numbers is written.
void AppendChildPage(std::string& out, const TChildReport& child, std::size_t index, const TSheet& sheet,
                     bool first) {
  OpenPage(out, ChildAnchor(index), first);
  AppendSheetLine(out, sheet);
  out += "<p class=\"back\"><a href=\"#kelas\">← Halaman kelas</a></p><h2>";
  AppendEscaped(out, child.Name);
  out += "</h2>";
  // One list feeds the sentence on new facts, the table and the chart, so they cover the same
  // weeks. A timeline is passed by pointer and must live through the call.
  const std::vector<TWeekTally> weeks =
      WeeksToShow(WeeklyProgress({&child.Timeline}, sheet.Period.First, sheet.LastDay));
  const TStateCounts counts = CountStates(child);
  out += "<p>";
  AppendNumber(out, child.Answers);
  out += " jawaban, " + SharePercent(child.Right, child.Answers) + " benar, " +
         std::to_string(child.Days.size()) + " hari bermain, terakhir " + DayText(child.LastDay) + ". Fakta: ";
  // Names three states and leaves out the others, so these counts need not add up to all facts of
  // the grids.
  for (const TFactState state : {TFactState::NeedsPractice, TFactState::Known, TFactState::Fluent}) {
    out += state == TFactState::NeedsPractice ? "" : ", ";
    AppendNumber(out, counts[static_cast<std::size_t>(state)]);
    out += std::string(" ") + LookOf(state).Name;
  }
  out += ".";
  // The list is empty when the period starts after the week of its last day, and back() needs an
  // element. The last element is the week holding sheet.LastDay.
  if (!weeks.empty()) {
    out += " <b>Fakta baru lancar minggu ini: ";
    AppendNumber(out, weeks.back().NewFluent);
    out += "</b>.";
  }
  out += "</p>";
  AppendLegend(out);
  out += "<div class=\"grids\">";
  AppendChildGrid(out, child, false);
  AppendChildGrid(out, child, true);
  out += "</div>";
  AppendPracticeList(out, child);
  AppendPracticeNow(out, child, sheet);
  out += "<div class=\"pair\"><div><h3>Menurut angka</h3>";
  AppendRanges(out, child);
  out += "</div><div><h3>Jawaban per hari, 30 hari terakhir</h3>";
  // The chart ends on the sheet's last day rather than on the child's own, so all children's
  // charts span the same days.
  AppendDailyChart(out, child.Days, sheet.LastDay);
  out += "<p class=\"note\">Batang: benar (gelap) dan salah (terang, bergaris tepi); garis: bagian yang benar "
         "(skala kanan).</p></div></div><div class=\"pair\"><div><h3>Per minggu</h3>";
  AppendWeeksTable(out, weeks, false);
  out += "</div><div><h3>Fakta bisa dan lancar</h3>";
  AppendWeeklyChart(out, weeks);
  out += "<p class=\"note\">Di akhir minggu: bisa (terang), di antaranya lancar (gelap).</p></div></div>";
  AppendMissed(out, child);
  out += "</section>";
}
