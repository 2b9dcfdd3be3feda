/*
 * Assembles the whole report page as one string. MakeReport turns the options into a period,
 * collects the children's figures for it, and has SheetOf work out the dates and words that the
 * pages share. The head and introduction come first, then the class page and the children's pages,
 * each appended to the same string in reading order. The sheet holds a pointer to the practice
 * facts rather than a copy, so the map it points to must live until the last page is written.
 */
#include "UReport.h"

#include <algorithm>
#include <climits>

#include "SysUtils.h"
#include "UHtml.h"
#include "UReportData.h"
#include "UReportPages.h"
#include "UReportPractice.h"
#include "UReportText.h"
#include "UTimeStamp.h"

namespace {

// A4 pages, each child's page starting a new sheet; colours kept in print.
constexpr const char* kStyle =
    "@page{size:A4;margin:12mm}"
    "*{-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "body{font-family:sans-serif;font-size:10.5pt;color:#111;max-width:186mm;margin:0 auto;padding:4mm}"
    "h1{font-size:18pt;margin:0 0 2mm}h2{font-size:15pt;margin:1mm 0}h3{font-size:11.5pt;margin:4mm 0 1.5mm}"
    "p{margin:1.5mm 0}.note,.place,.sheet{font-size:9pt;color:#333}.sheet{margin:0 0 1mm;border-bottom:1px solid #888}"
    ".page{padding-top:2mm}.next{break-before:page;page-break-before:always}"
    "@media screen{.next{border-top:2px solid #888;margin-top:10mm}}"
    "table{border-collapse:collapse}th,td{border:1px solid #888;padding:1px 4px}"
    ".figures td{text-align:right}.figures td:first-child,.missed td:last-child{text-align:left}"
    ".class td small{display:block;font-size:7.5pt;color:#333}"
    ".class tr.attention td:first-child{font-weight:bold;text-align:center}"
    ".pair{display:flex;flex-wrap:wrap;gap:0 5mm;align-items:flex-start}.pair>div:last-child{flex:1 1 50mm}"
    ".class td.low{font-weight:bold}.class tr.all td{font-weight:bold;border-top:2px solid #888}"
    ".grids{display:flex;gap:5mm;flex-wrap:wrap}"
    ".grid caption{font-weight:bold;text-align:left;font-size:9.5pt;padding-bottom:1mm}"
    ".grid th{background:#eee;font-size:8.5pt;width:7.6mm;height:7mm;padding:0}"
    ".grid td{width:7.6mm;height:7mm;padding:0;text-align:center;line-height:1;font-size:11pt}"
    ".grid small{display:block;font-size:6.5pt}"
    ".s0{background:#fff;color:#888}.s1{background:#e69f00;font-weight:bold;border:2px solid #000}"
    ".s2{background:#fbf0c0}.s3{background:#8cc8ec}.s4{background:#0072b2;color:#fff}"
    ".c0{background:#fff}.c1{background:#fbe3c6}.c2{background:#f0b070}.c3{background:#b04a00;color:#fff;font-weight:bold}"
    ".practice{border:2px solid #000;padding:1mm 2mm}"
    ".legend span{margin-right:4mm;white-space:nowrap}"
    ".legend b,.defs b[class]{display:inline-block;width:5mm;text-align:center;border:1px solid #888}"
    ".chart{width:100%;max-width:170mm;height:auto}.chart.week{max-width:80mm}"
    "a{color:#004f7c}"
    // On paper a child's page fits one sheet.
    "@media print{body{font-size:9pt;padding:0}h3{margin:2.5mm 0 1mm}.back,tr.more{display:none}"
    ".grid td,.grid th{height:6.4mm}.practice{font-size:8.5pt}}";

// The period of the options, the day the report is made, and the sheet's words.
TSheet SheetOf(const std::vector<TChildReport>& children, const TReportOptions& options, const TPeriod& period) {
  TSheet sheet;
  std::int32_t made = 0;
  // A day that does not read leaves made at 0, and the latest day among the children's answers
  // stands in for it; with no children it stays at 1970-01-01.
  if (!ParseDay(options.Today, made))
    for (const TChildReport& child : children) made = std::max(made, child.LastDay);
  sheet.Period = period;
  // INT32_MAX marks a period without an end, which then closes on the day the report is made.
  sheet.LastDay = period.Last == INT32_MAX ? made : period.Last;
  sheet.MadeText = DayText(made);
  // INT32_MIN marks a period without a start. The max keeps the span from running backwards: with
  // no end given and a start three days after the report's day, LastDay lies before First, and the
  // text names First as both ends.
  sheet.PeriodText = period.First == INT32_MIN ? "semua jawaban sampai " + DayText(sheet.LastDay)
                                               : DaySpanText(period.First, std::max(period.First, sheet.LastDay));
  sheet.PracticeNow = &options.PracticeNow;
  return sheet;
}

// Leaves the body element open; MakeReport closes it after the last page.
void AppendHead(std::string& out, const TSheet& sheet) {
  out += "<!DOCTYPE html><html lang=\"id\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Laporan Numbrina, ";
  AppendEscaped(out, sheet.PeriodText);
  out += "</title><style>";
  // The style goes in unescaped, because a browser does not decode entities inside a style
  // element: a selector such as .pair>div would no longer match if its > became &gt;.
  out += kStyle;
  out += "</style></head><body>";
}

void AppendIntro(std::string& out, const TSheet& sheet, const TReportOptions& options) {
  out += "<header><h1>Laporan Numbrina</h1><p>Perkalian dan pembagian, ";
  AppendEscaped(out, sheet.PeriodText);
  out += ".</p><p class=\"place\">Catatan jawaban disimpan di ";
  // The place is the caller's text, a folder path for instance, so it is escaped like any other
  // data.
  AppendEscaped(out, options.RecordPlace.empty() ? "perangkat ini" : options.RecordPlace);
  out += ". Laporan ini dibuat di perangkat ini; tidak ada data yang dikirim ke mana pun.";
  if (options.SkippedLines > 0) {
    out += " ";
    AppendNumber(out, static_cast<std::int64_t>(options.SkippedLines));
    out += " baris catatan yang rusak atau asing dilewati.";
  }
  out += "</p></header>";
}

}  // namespace

std::string MakeReport(const TRecordSet& records, const TReportOptions& options) {
  const TPeriod period = PeriodBetween(options.From, options.To);
  const std::vector<TChildReport> children = CollectChildren(records, period);
  TSheet sheet = SheetOf(children, options, period);
  // What practice mode works on now, from the records' practice answers,
  // unless the caller knows it already.
  std::map<std::string, std::vector<std::string>> practiceNow = options.PracticeNow;
  // The records are passed whole, without the period, so practice answers from outside it count
  // here too. Each child's facts become a single text in a list of one, the shape that the options
  // use.
  if (practiceNow.empty())
    for (const auto& [key, facts] : PracticeWorkByChild(records)) practiceNow[key] = {PracticeFactsText(facts)};
  // Replaces the pointer set by SheetOf, so that the pages see the facts filled in above. The map
  // is local, so the sheet must not be used after this function returns.
  sheet.PracticeNow = &practiceNow;
  const std::string firstKey = UpperCase(options.FirstChild);
  // An index equal to children.size() means that no child goes first, either because no name was
  // given or because none matched.
  std::size_t firstChild = children.size();
  for (std::size_t i = 0; i < children.size() && !firstKey.empty(); ++i)
    if (children[i].Key == firstKey) firstChild = i;

  std::string out;
  // A rough size to spare the string repeated growth, not a limit: 30 children reserve 64 + 30 *
  // 40 = 1264 KiB.
  out.reserve(64 * 1024 + children.size() * 40 * 1024);
  AppendHead(out, sheet);
  AppendIntro(out, sheet, options);
  // The chosen child's page first, the class page next, then every other child.
  if (firstChild < children.size()) AppendChildPage(out, children[firstChild], firstChild, sheet, true);
  // The flag is true for the page that opens the document: the class page gets it only when no
  // child's page was written before it.
  AppendClassPage(out, children, sheet, firstChild == children.size(), DeviceTableHtml(options.Devices));
  // Each child's page is given its index in children, not its place in the document, so the number
  // is the same whichever page comes first.
  for (std::size_t i = 0; i < children.size(); ++i)
    if (i != firstChild) AppendChildPage(out, children[i], i, sheet, false);
  out += "</body></html>\n";
  return out;
}
