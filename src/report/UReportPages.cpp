#include "UReportPages.h"

#include <algorithm>

#include "UHtml.h"
#include "UReportCharts.h"
#include "UReportText.h"

namespace {

constexpr std::size_t kMissedShown = 10;
constexpr std::size_t kWrongAnswersShown = 5;

struct TStateLook {
  const char* Class;
  const char* Symbol;
  const char* Name;
  const char* Meaning;
};

// Colour and symbol of each state (colours from a palette that colour-blind
// readers tell apart; the symbols carry the state in black and white).
constexpr TStateLook kStates[] = {
    {"s0", "·", "belum ditanya", "belum pernah ditanya"},
    {"s1", "○", "sedang belajar", "sudah ditanya, tetapi belum benar pada dua kali terakhir"},
    {"s2", "✓", "hafal", "benar pada dua kali terakhir ditanya"},
    {"s3", "★", "lancar", "hafal, dan kedua jawaban itu diberikan dalam 3 detik atau kurang"},
};

const TStateLook& LookOf(TFactState state) { return kStates[static_cast<int>(state)]; }

std::string FactText(bool division, std::int32_t first, std::int32_t second, std::int32_t expected) {
  return std::to_string(first) + (division ? " : " : " × ") + std::to_string(second) + " = " + std::to_string(expected);
}

std::string AnswerText(const TFactAnswer& answer) {
  return std::string(answer.Right ? "benar" : "salah") + " (" + SecondsText(answer.Milliseconds) + ")";
}

// The tooltip of a grid cell: the fact and the child's numbers for it.
std::string CellTitle(bool division, int row, int column, const TFactTally& fact) {
  const std::string text = division ? FactText(true, row * column, row, column) : FactText(false, row, column, row * column);
  if (fact.Asked == 0) return text + ": belum ditanya";
  std::string title = text + ": " + LookOf(StateOf(fact)).Name + "; ditanya " + std::to_string(fact.Asked) +
                      " kali, " + std::to_string(fact.Right) + " benar; terakhir " + AnswerText(fact.Last);
  if (fact.Asked > 1) title += ", sebelumnya " + AnswerText(fact.Previous);
  return title;
}

void AppendGrid(std::string& out, const TChildReport& child, bool division) {
  const auto& grid = child.Grids[division];
  out += division ? "<table class=\"grid\"><caption>Pembagian: baris = pembagi, kolom = hasil bagi</caption>"
                    "<tr><th>:</th>"
                  : "<table class=\"grid\"><caption>Perkalian</caption><tr><th>×</th>";
  for (int column = 1; column <= kGridSize; ++column) {
    out += "<th>";
    AppendNumber(out, column);
    out += "</th>";
  }
  out += "</tr>";
  for (int row = 1; row <= kGridSize; ++row) {
    out += "<tr><th>";
    AppendNumber(out, row);
    out += "</th>";
    for (int column = 1; column <= kGridSize; ++column) {
      const TFactTally& fact = grid[(row - 1) * kGridSize + (column - 1)];
      const TStateLook& look = LookOf(StateOf(fact));
      out += "<td class=\"";
      out += look.Class;
      out += "\" title=\"";
      AppendEscaped(out, CellTitle(division, row, column, fact));
      out += "\">";
      out += look.Symbol;
      if (fact.Asked > 0) {
        out += "<small>";
        AppendNumber(out, fact.Right);
        out += '/';
        AppendNumber(out, fact.Asked);
        out += "</small>";
      }
      out += "</td>";
    }
    out += "</tr>";
  }
  out += "</table>";
}

void AppendLegend(std::string& out) {
  out += "<p class=\"legend\">";
  for (const TStateLook& look : kStates) {
    out += "<span><b class=\"";
    out += look.Class;
    out += "\">";
    out += look.Symbol;
    out += "</b> ";
    out += look.Name;
    out += "</span> ";
  }
  out += "<span>Angka di kotak: benar / ditanya.</span></p>";
}

void AppendRanges(std::string& out, const TChildReport& child) {
  out += "<table class=\"figures\"><tr><th>Angka sampai</th><th>Jawaban</th><th>Benar</th>"
         "<th>Waktu (median)</th></tr>";
  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    const TRangeTally& range = child.Ranges[i];
    out += "<tr><td>";
    AppendNumber(out, kRanges[i]);
    out += "</td><td>";
    AppendNumber(out, range.Answers);
    out += "</td><td>";
    out += SharePercent(range.Right, range.Answers);
    out += "</td><td>";
    out += range.Answers ? SecondsText(range.MedianMilliseconds) : "–";
    out += "</td></tr>";
  }
  out += "</table>";
}

void AppendMissed(std::string& out, const TChildReport& child) {
  out += "<h3>Soal yang paling sering salah</h3>";
  if (child.Missed.empty()) {
    out += "<p>Belum ada jawaban yang salah.</p>";
    return;
  }
  out += "<table class=\"figures missed\"><tr><th>Soal</th><th>Salah</th><th>Jawaban yang diberikan</th></tr>";
  for (std::size_t i = 0; i < child.Missed.size() && i < kMissedShown; ++i) {
    const TMissedFact& missed = child.Missed[i];
    std::vector<std::pair<std::uint32_t, std::string>> typed;
    for (const auto& [answer, count] : missed.Typed) typed.emplace_back(count, answer);
    std::stable_sort(typed.begin(), typed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    out += "<tr><td>";
    AppendEscaped(out, FactText(missed.IsDivision, missed.First, missed.Second, missed.Expected));
    out += "</td><td>";
    AppendNumber(out, missed.Wrong);
    out += " kali</td><td>";
    for (std::size_t t = 0; t < typed.size() && t < kWrongAnswersShown; ++t) {
      out += t ? ", → " : "→ ";
      AppendEscaped(out, typed[t].second.empty() ? "(kosong)" : typed[t].second);
      if (typed[t].first > 1) out += " (" + std::to_string(typed[t].first) + "×)";
    }
    if (typed.size() > kWrongAnswersShown) out += ", …";
    out += "</td></tr>";
  }
  out += "</table>";
}

void OpenPage(std::string& out, const std::string& id, bool first) {
  out += first ? "<section class=\"page\" id=\"" : "<section class=\"page next\" id=\"";
  out += id;
  out += "\">";
}

std::size_t DaysPlayed(const TChildReport& child) { return child.Days.size(); }

}  // namespace

std::string ChildAnchor(std::size_t index) { return "anak-" + std::to_string(index + 1); }

void AppendDefinitions(std::string& out) {
  out += "<h3>Cara membaca laporan ini</h3><ul class=\"defs\">";
  for (const TStateLook& look : kStates) {
    out += "<li><b class=\"";
    out += look.Class;
    out += "\">";
    out += look.Symbol;
    out += "</b> <b>";
    out += look.Name;
    out += "</b>: ";
    out += look.Meaning;
    out += ".</li>";
  }
  out += "<li>Kotak perkalian a × b ada di baris a, kolom b; kotak pembagian a : b = c ada di baris b (pembagi), "
         "kolom c (hasil bagi). Hanya soal dengan angka 1 sampai 10 masuk kotak; semua jawaban dihitung pada "
         "angka per rentang.</li>"
         "<li><b>Benar</b>: bagian jawaban yang benar. <b>Waktu (median)</b>: separuh jawaban diberikan lebih "
         "cepat dari waktu ini, dihitung dari soal tampil sampai Enter ditekan.</li>"
         "<li><b>Hari bermain</b>: hari dengan sedikitnya satu jawaban.</li></ul>";
}

void AppendClassPage(std::string& out, const std::vector<TChildReport>& children, std::int32_t today, bool first,
                     const std::string& devices) {
  OpenPage(out, "kelas", first);
  out += "<h2>Halaman kelas</h2>";
  if (children.empty()) {
    out += "<p>Belum ada jawaban yang tercatat.</p>";
  } else {
    std::uint32_t mostRight = 0;
    for (const TChildReport& child : children) mostRight = std::max(mostRight, MostRightPerDay(child.Days, today));
    out += "<table class=\"figures class\"><tr><th>Nama</th><th>Jawaban</th><th>Benar</th><th>Waktu (median)</th>"
           "<th>Hari bermain</th><th>Terakhir bermain</th><th>Benar per hari, 30 hari terakhir</th></tr>";
    for (std::size_t i = 0; i < children.size(); ++i) {
      const TChildReport& child = children[i];
      out += "<tr><td><a href=\"#" + ChildAnchor(i) + "\">";
      AppendEscaped(out, child.Name);
      out += "</a></td><td>";
      AppendNumber(out, child.Answers);
      out += "</td><td>" + SharePercent(child.Right, child.Answers) + "</td><td>" +
             SecondsText(child.MedianMilliseconds) + "</td><td>";
      AppendNumber(out, static_cast<std::int64_t>(DaysPlayed(child)));
      out += "</td><td>" + DayText(child.LastDay) + "</td><td>";
      AppendRightSparkline(out, child.Days, today, mostRight);
      out += "</td></tr>";
    }
    out += "</table>";
  }
  out += devices;
  AppendDefinitions(out);
  out += "</section>";
}

void AppendChildPage(std::string& out, const TChildReport& child, std::size_t index, std::int32_t today,
                     bool first) {
  OpenPage(out, ChildAnchor(index), first);
  out += "<p class=\"back\"><a href=\"#kelas\">← Halaman kelas</a></p><h2>";
  AppendEscaped(out, child.Name);
  out += "</h2><p>";
  AppendNumber(out, child.Answers);
  out += " jawaban, " + SharePercent(child.Right, child.Answers) + " benar, waktu (median) " +
         SecondsText(child.MedianMilliseconds) + ", " + std::to_string(DaysPlayed(child)) +
         " hari bermain, terakhir " + DayText(child.LastDay) + ".</p>";
  AppendLegend(out);
  out += "<div class=\"grids\">";
  AppendGrid(out, child, false);
  AppendGrid(out, child, true);
  out += "</div><h3>Menurut rentang angka</h3>";
  AppendRanges(out, child);
  out += "<h3>Jawaban per hari, 30 hari terakhir</h3><p class=\"note\">Batang: jawaban benar (gelap) dan salah "
         "(terang, bergaris tepi); garis dengan titik: bagian yang benar (skala kanan).</p>";
  AppendDailyChart(out, child.Days, today);
  AppendMissed(out, child);
  out += "</section>";
}
