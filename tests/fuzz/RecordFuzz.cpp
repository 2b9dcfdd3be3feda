// Reads the input as an answer record. Reading must never fail or over-read on
// any content; every line read must be written back as a line that reads the
// same; the same text read again adds only duplicates; the report and its
// summary must be made from whatever was read, for every answer and for a period.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "UReport.h"
#include "UReportSummary.h"
#include "URecordReader.h"
#include "URecordWriter.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Same(const TAnswerRecord& a, const TAnswerRecord& b) {
  return a.Id == b.Id && a.Device == b.Device && a.Time == b.Time && a.Name == b.Name && a.Range == b.Range &&
         a.IsDivision == b.IsDivision && a.First == b.First && a.Second == b.Second && a.Expected == b.Expected &&
         a.Typed == b.Typed && a.Right == b.Right && a.Milliseconds == b.Milliseconds && a.Column == b.Column &&
         a.TimedFromReady == b.TimedFromReady && a.Practice == b.Practice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TRecordSet set;
  ReadRecordText(text, set);

  const std::size_t lines = set.Lines.size();
  ReadRecordText(text, set);
  Check(set.Lines.size() == lines);

  std::string written = std::string(kRecordHeader) + "\r\n";
  for (const TRecordLine& line : set.Lines) written += RecordLine(set.Record(line)) + "\r\n";
  TRecordSet again;
  ReadRecordText(written, again);
  Check(again.Skipped == 0 && again.Lines.size() == lines);
  for (std::size_t i = 0; i < lines; ++i) Check(Same(set.Record(set.Lines[i]), again.Record(again.Lines[i])));

  TReportOptions options;
  options.Today = "2026-12-16";
  if (lines > 0) options.FirstChild = set.NameOf(set.Lines.front());
  Check(!MakeReport(set, options).empty());
  Check(!MakeSummary(set, options).empty());
  options.From = "2026-11-30";
  options.To = "2026-12-06";
  Check(!MakeReport(set, options).empty());
  Check(!MakeSummary(set, options).empty());
  return 0;
}
