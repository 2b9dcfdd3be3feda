/*
 * Marks names that a spreadsheet would take for formulas, and splits CSV lines back into fields.
 * NameField and NameOfField share one test, so that the second takes off exactly the apostrophe
 * the first put on.
 */
#include "URecordFields.h"

namespace {

constexpr std::string_view kFormulaStarts = "=+-@\t\r";

// Whether the text is apostrophes and then a character a spreadsheet starts
// a formula with.
bool StartsLikeMarkedFormula(std::string_view text) {
  const std::size_t first = text.find_first_not_of('\'');
  return first != 0 && first != std::string_view::npos && kFormulaStarts.find(text[first]) != std::string_view::npos;
}

}  // namespace

std::string NameField(std::string_view name) {
  const bool formula = !name.empty() && kFormulaStarts.find(name.front()) != std::string_view::npos;
  // "=a" becomes "'=a", and a name typed as "'=a" becomes "''=a", so taking one apostrophe off
  // restores either.
  if (formula || StartsLikeMarkedFormula(name)) return "'" + std::string(name);
  return std::string(name);
}

std::string_view NameOfField(std::string_view field) {
  return StartsLikeMarkedFormula(field) ? field.substr(1) : field;
}

std::vector<std::string> SplitCsvLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // One field stands from the start: an empty line yields one empty field, not none.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  if (quoted) return {};
  return fields;
}
