/*
 * Builds the CSV summary as one string: the header, then a row for each asked fact of each child.
 * MakeSummary walks children, operations and grid cells in nested order, and AppendRow turns a
 * cell back into its question and result.
 */
#include "UReportSummary.h"

#include "UHtml.h"
#include "UReportData.h"
#include "UReportGrids.h"

namespace {

void AppendCsvText(std::string& out, const std::string& text) {
  // A leading apostrophe makes the spreadsheet take the name as text. Such a name is also quoted,
  // and the apostrophe goes inside the quotes: =A"b becomes "'=A""b".
  const bool formula = !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@');
  const bool quoted = formula || text.find_first_of(",\"\r\n") != std::string::npos;
  if (quoted) out += '"';
  if (formula) out += '\'';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  if (quoted) out += '"';
}

void AppendRow(std::string& out, const TChildReport& child, bool division, int row, int column,
               const TFactTally& fact) {
  AppendCsvText(out, child.Name);
  out += division ? ",bagi," : ",kali,";
  // Row 7, column 8 gives 7, 8, 56 for multiplication and 56, 7, 8 for division, where the row is
  // the divisor.
  AppendNumber(out, division ? row * column : row);
  out += ',';
  AppendNumber(out, division ? row : column);
  out += ',';
  AppendNumber(out, division ? column : row * column);
  out += ',';
  AppendNumber(out, fact.Asked);
  out += ',';
  AppendNumber(out, fact.Right);
  out += fact.Last.Right ? ",benar," : ",salah,";
  out += LookOf(StateOf(fact)).Name;
  out += ',';
  AppendNumber(out, fact.MedianMilliseconds);
  out += "\r\n";
}

}  // namespace

std::string MakeSummary(const TRecordSet& records, const TReportOptions& options) {
  const TPeriod period = PeriodBetween(options.From, options.To);
  std::string out = "\xEF\xBB\xBF";
  out += kSummaryHeader;
  out += "\r\n";
  for (const TChildReport& child : CollectChildren(records, period))
    for (const bool division : {false, true})
      for (int row = 1; row <= kGridSize; ++row)
        for (int column = 1; column <= kGridSize; ++column) {
          const TFactTally& fact = child.Grids[division][(row - 1) * kGridSize + (column - 1)];
          // Facts not asked get no row, so Last and the median in a row rest on at least one
          // answer.
          if (fact.Asked > 0) AppendRow(out, child, division, row, column, fact);
        }
  return out;
}
