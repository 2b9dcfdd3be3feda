// The report for parents and teachers: a school year of a class (one million
// answers of 30 children) read from its file and made into the page, and
// reading records with many damaged lines beside records without.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

#include "RecordGen.h"
#include "URecordReader.h"
#include "UReport.h"

namespace {

TRecordGenOptions SchoolYear() {
  TRecordGenOptions options;
  options.Children = 30;
  options.Answers = 1000000;
  options.Days = 280;
  options.LastDay = "2026-12-16";
  return options;
}

// The year's record as a file, written once and removed when the program ends.
class TSchoolYearFile {
 public:
  TSchoolYearFile()
      : Path((std::filesystem::temp_directory_path() / ("report-bench-" + std::to_string(::getpid()) + ".csv"))
                 .string()) {
    const std::string text = GenerateRecord(SchoolYear());
    std::ofstream(Path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  ~TSchoolYearFile() {
    std::error_code ignored;  // a file already gone needs no removing
    std::filesystem::remove(Path, ignored);
  }
  const std::string Path;
};

const std::string& SchoolYearFile() {
  static const TSchoolYearFile file;
  return file.Path;
}

// The least time of the repetitions: the run least disturbed by the rest of
// the machine.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

TReportOptions ReportOptions() {
  TReportOptions options;
  options.Today = SchoolYear().LastDay;
  options.RecordPlace = SchoolYearFile();
  return options;
}

// Memory freed by the last run goes back to the system, so that every run
// pays for filling fresh memory as the program does when it makes a report.
void GiveBackFreedMemory(benchmark::State& state) {
  state.PauseTiming();
  malloc_trim(0);
  state.ResumeTiming();
}

// Goal: under 2 s and under 2 MB.
void BM_ReportOfAMillionAnswers(benchmark::State& state) {
  const std::string& file = SchoolYearFile();
  std::size_t bytes = 0;
  for (auto _ : state) {
    GiveBackFreedMemory(state);
    const TRecordSet set = ReadRecordFiles({file});
    const std::string page = MakeReport(set, ReportOptions());
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["report_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReportOfAMillionAnswers)->ComputeStatistics("min", Least)->Unit(benchmark::kMillisecond)->Iterations(1);

// The two parts of the above: reading the file, and making the page.
void BM_ReadMillionAnswerFile(benchmark::State& state) {
  const std::string& file = SchoolYearFile();
  for (auto _ : state) {
    GiveBackFreedMemory(state);
    benchmark::DoNotOptimize(ReadRecordFiles({file}).Lines.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_ReadMillionAnswerFile)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same year kept by 30 devices, a file each (a line in each file in
// turn): reading them should take about as long as reading the one file.
class TDeviceFiles {
 public:
  explicit TDeviceFiles(std::size_t count) {
    std::ifstream input(SchoolYearFile(), std::ios::binary);
    std::string header;
    std::getline(input, header);
    std::vector<std::ofstream> outputs;
    for (std::size_t i = 0; i < count; ++i) {
      Paths.push_back(SchoolYearFile() + "." + std::to_string(i));
      outputs.emplace_back(Paths.back(), std::ios::binary);
      outputs.back() << header << '\n';
    }
    std::size_t next = 0;
    for (std::string line; std::getline(input, line); next = (next + 1) % count) outputs[next] << line << '\n';
  }
  ~TDeviceFiles() {
    std::error_code ignored;
    for (const std::string& path : Paths) std::filesystem::remove(path, ignored);
  }
  std::vector<std::string> Paths;
};

void BM_ReadMillionAnswersIn30Files(benchmark::State& state) {
  static const TDeviceFiles files(30);
  for (auto _ : state) {
    GiveBackFreedMemory(state);
    benchmark::DoNotOptimize(ReadRecordFiles(files.Paths).Lines.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(SchoolYearFile())));
}
BENCHMARK(BM_ReadMillionAnswersIn30Files)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MakeReportOfAMillionAnswers(benchmark::State& state) {
  const TRecordSet set = ReadRecordFiles({SchoolYearFile()});
  for (auto _ : state) benchmark::DoNotOptimize(MakeReport(set, ReportOptions()).data());
}
BENCHMARK(BM_MakeReportOfAMillionAnswers)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reading 100 000 lines without damage, and with half of them damaged (cut
// short, a field too many, a number spoilt, a foreign line with a quote never
// closed): skipping should cost no more per byte than reading.
void ReadRecordText(benchmark::State& state, int damagedPercent) {
  TRecordGenOptions options = SchoolYear();
  options.Answers = 100000;
  options.DamagedPercent = damagedPercent;
  const std::string text = GenerateRecord(options);
  std::size_t skipped = 0;
  for (auto _ : state) {
    TRecordSet set;
    ReadRecordText(text, set);
    skipped = set.Skipped;
    benchmark::DoNotOptimize(set.Lines.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.SetLabel(std::to_string(skipped) + " lines skipped");
}

void BM_ReadGoodRecord(benchmark::State& state) { ReadRecordText(state, 0); }
BENCHMARK(BM_ReadGoodRecord)->Unit(benchmark::kMillisecond);

void BM_ReadHalfDamagedRecord(benchmark::State& state) { ReadRecordText(state, 50); }
BENCHMARK(BM_ReadHalfDamagedRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
