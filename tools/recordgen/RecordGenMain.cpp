// numbrina-recordgen: writes a made-up class record, and optionally the
// report made from it (read back from the written file, as the game does).
//   numbrina-recordgen --csv FILE [--html FILE] [--children N] [--answers N]
//                      [--days N] [--last-day YYYY-MM-DD] [--seed N]
//                      [--damaged PERCENT] [--first NAME] [--place TEXT]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "RecordGen.h"
#include "UReport.h"
#include "URecordReader.h"
#include "SysUtils.h"

namespace {

// Binary mode keeps '\n' as one byte on Windows too. The stream is closed before the test because
// buffered text may reach the disk only then, and a failure at that point must also throw.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

int Usage() {
  std::cerr << "usage: numbrina-recordgen --csv FILE [--html FILE] [--children N] [--answers N] [--days N]\n"
               "                          [--last-day YYYY-MM-DD] [--seed N] [--damaged PERCENT] [--first NAME]\n"
               "                          [--place TEXT]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  TRecordGenOptions options;
  std::string csv, html, first, place;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // The options all take a value, so one standing last without it ends in the usage text.
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--csv") csv = value;
    else if (option == "--html") html = value;
    else if (option == "--children") options.Children = std::atoi(value.c_str());
    else if (option == "--answers") options.Answers = std::atoll(value.c_str());
    else if (option == "--days") options.Days = std::atoi(value.c_str());
    else if (option == "--last-day") options.LastDay = value;
    else if (option == "--seed") options.Seed = std::strtoull(value.c_str(), nullptr, 10);
    else if (option == "--damaged") options.DamagedPercent = std::atoi(value.c_str());
    else if (option == "--first") first = value;
    else if (option == "--place") place = value;
    else return Usage();
  }
  // atoi turns a word that isn't a number into 0, so "--children abc" is refused here along with a
  // missing --csv.
  if (csv.empty() || options.Children < 1 || options.Days < 1) return Usage();
  try {
    // The record must be written first, since the report is made from the file. If the report then
    // fails, the record stays on disk.
    WriteFile(csv, GenerateRecord(options));
    if (!html.empty()) {
      const TRecordSet set = ReadRecordFiles({csv});
      TReportOptions report;
      // The report is dated by the last day of the period, not by the computer's clock.
      report.Today = options.LastDay;
      // Without --place the path of the record file stands in as its place.
      report.RecordPlace = place.empty() ? csv : place;
      report.FirstChild = first;
      report.SkippedLines = set.Skipped;
      WriteFile(html, MakeReport(set, report));
      std::cout << set.Lines.size() << " answers, " << set.Skipped << " lines skipped\n";
    }
  } catch (const std::exception& error) {
    // Failures while working return 1, which a calling script can tell from the 2 of a wrong
    // command line.
    std::cerr << "numbrina-recordgen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
