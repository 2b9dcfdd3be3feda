/*
 * Draws the fact grids as HTML tables, one kind for a child and one for the class, and holds the
 * look of each fact state in a single table. A child's cell takes its state from StateOf, and
 * LookOf turns that into class, symbol and wording, which the legend reuses, so grid and legend
 * agree. A class cell instead counts children and is shaded by their share. Both kinds use the
 * same helpers for the head and the opening of a cell, which leave their tags open for the caller
 * to close, and the same cell numbering as the gathered tallies.
 */
#include "UReportGrids.h"

#include "UHtml.h"
#include "UReportText.h"

namespace {

// Colour and symbol of each state (colours from a palette that colour-blind
// readers tell apart; the symbols carry the state in black and white, and a
// fact that needs practice has a heavy frame besides).
constexpr TStateLook kStates[kFactStates] = {
    {"s0", "·", "belum ditanya", "belum pernah ditanya"},
    {"s1", "✗", "perlu latihan", "jawaban terakhir salah"},
    {"s2", "○", "mulai bisa", "jawaban terakhir benar, tetapi belum dua kali berturut-turut"},
    {"s3", "✓", "bisa", "benar dua kali terakhir, tetapi tidak keduanya dalam 3 detik: masih dihitung, belum hafal"},
    {"s4", "★", "lancar", "benar dua kali terakhir, keduanya dalam 3 detik: sudah hafal"},
};

std::string AnswerText(const TFactAnswer& answer) {
  return std::string(answer.Right ? "benar" : "salah") + " (" + SecondsText(answer.Milliseconds) + ")";
}

// The tooltip of a grid cell: the fact and the child's numbers for it.
std::string CellTitle(bool division, int row, int column, const TFactTally& fact) {
  // The fact is written out with its answer, and a fact never asked stops there because it has no
  // times or answers to report.
  const std::string text = CellFactText(division, row, column);
  if (fact.Asked == 0) return text + ": belum ditanya";
  std::string title = text + ": " + LookOf(StateOf(fact)).Name + "; ditanya " + std::to_string(fact.Asked) +
                      " kali, " + std::to_string(fact.Right) + " benar, waktu (median) " +
                      SecondsText(fact.MedianMilliseconds) + "; terakhir " + AnswerText(fact.Last);
  // With a single answer Previous holds only defaults, which would read as a wrong answer in no
  // time.
  if (fact.Asked > 1) title += ", sebelumnya " + AnswerText(fact.Previous);
  return title;
}

// The table is left open after the head row; the caller adds ten rows and closes it. The caption
// goes in unescaped, so it must be valid HTML text.
void AppendGridHead(std::string& out, bool division, const char* caption) {
  out += "<table class=\"grid\"><caption>";
  out += caption;
  out += division ? "</caption><tr><th>:</th>" : "</caption><tr><th>×</th>";
  for (int column = 1; column <= kGridSize; ++column) {
    out += "<th>";
    AppendNumber(out, column);
    out += "</th>";
  }
  out += "</tr>";
}

// Leaves the cell open for its content. The title is escaped because it stands inside a quoted
// attribute; the class is written as it is.
void AppendCellOpen(std::string& out, const char* cssClass, const std::string& title) {
  out += "<td class=\"";
  out += cssClass;
  out += "\" title=\"";
  AppendEscaped(out, title);
  out += "\">";
}

}  // namespace

// Points to the first of kFactStates entries, in the order of TFactState; they last as long as the
// program.
const TStateLook* StateLooks() { return kStates; }

void AppendStateSymbol(std::string& out, const TStateLook& look) {
  out += "<b class=\"";
  out += look.Class;
  out += "\">";
  out += look.Symbol;
  out += "</b>";
}

// The state's value is the index, so the entries of kStates must stay in the enum's order; a state
// added in between needs its entry at the same place.
const TStateLook& LookOf(TFactState state) { return kStates[static_cast<int>(state)]; }

std::string FactText(bool division, std::int32_t first, std::int32_t second, std::int32_t expected) {
  return std::to_string(first) + (division ? " : " : " × ") + std::to_string(second) + " = " + std::to_string(expected);
}

// A division's dividend is rebuilt from the cell: row 6, column 7 gives 42 : 6 = 7, and as a
// multiplication 6 × 7 = 42.
std::string CellFactText(bool division, int row, int column) {
  return division ? FactText(true, row * column, row, column) : FactText(false, row, column, row * column);
}

void AppendChildGrid(std::string& out, const TChildReport& child, bool division) {
  const auto& grid = child.Grids[division];
  AppendGridHead(out, division, division ? "Pembagian: baris = pembagi, kolom = hasil bagi" : "Perkalian");
  for (int row = 1; row <= kGridSize; ++row) {
    out += "<tr><th>";
    AppendNumber(out, row);
    out += "</th>";
    for (int column = 1; column <= kGridSize; ++column) {
      // Rows and columns count from 1, cells from 0: row 6, column 7 is cell 56, the same formula
      // by which the answers were stored.
      const TFactTally& fact = grid[(row - 1) * kGridSize + (column - 1)];
      const TStateLook& look = LookOf(StateOf(fact));
      AppendCellOpen(out, look.Class, CellTitle(division, row, column, fact));
      out += look.Symbol;
      // The small figure is right out of asked over the whole period, while the symbol rests on
      // the last two answers, so 9/10 can stand beside the sign for needs practice.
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
    out += "<span>";
    AppendStateSymbol(out, look);
    out += " ";
    out += look.Name;
    out += "</span> ";
  }
  out += "<span>Angka di kotak: benar / ditanya.</span></p>";
}

// The shade compares whole numbers by multiplying, so nothing is lost to integer division. In a
// class of 20, 1 to 4 children needing practice give c1, 5 to 9 give c2, and 10 or more give c3;
// exactly a quarter or a half already takes the darker shade.
void AppendClassGrid(std::string& out, const TClassFacts& facts, std::size_t children, bool division) {
  AppendGridHead(out, division,
                 division ? "Pembagian: anak yang perlu latihan" : "Perkalian: anak yang perlu latihan");
  for (int row = 1; row <= kGridSize; ++row) {
    out += "<tr><th>";
    AppendNumber(out, row);
    out += "</th>";
    for (int column = 1; column <= kGridSize; ++column) {
      const std::size_t cell = static_cast<std::size_t>((row - 1) * kGridSize + (column - 1));
      const std::uint32_t need = facts.NeedPractice[division][cell];
      const std::uint32_t fluent = facts.Fluent[division][cell];
      // Darker as a larger share of the class needs practice on the fact.
      const char* shade = need == 0 ? "c0" : need * 4 < children ? "c1" : need * 2 < children ? "c2" : "c3";
      AppendCellOpen(out, shade,
                     CellFactText(division, row, column) + ": " + std::to_string(need) + " anak perlu latihan, " +
                         std::to_string(fluent) + " anak lancar");
      // Zero leaves the box empty, as the note above the class grids tells the reader; the tooltip
      // still states the zero.
      if (need > 0) AppendNumber(out, need);
      out += "</td>";
    }
    out += "</tr>";
  }
  out += "</table>";
}
