// Recording an answer, as the game does it on the frame the answer is scored
// in: one line appended and flushed to a record that already holds a school
// year of one computer's answers. Budget: < 1 ms per answer (printed in the
// label, not asserted).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "URecordWriter.h"

namespace {

namespace fs = std::filesystem;

// A record of lines answers in a folder of its own.
fs::path MakeRecord(int lines) {
  const fs::path folder = fs::temp_directory_path() / ("numbrina-record-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / kRecordFileName;
  std::ofstream output(file, std::ios::binary | std::ios::trunc);
  output << kRecordHeader << "\r\n";
  TAnswerRecord record;
  record.Device = "00112233aabbccdd";
  record.Time = "2026-12-16T09:15:02+07:00";
  record.Name = "BUDI";
  record.Range = 100;
  record.First = 7;
  record.Second = 8;
  record.Expected = 56;
  record.Typed = "54";
  record.Milliseconds = 2750;
  for (int i = 0; i < lines; ++i) {
    record.Id = record.Device + "-" + std::to_string(1000000000 + i);
    output << RecordLine(record) << "\r\n";
  }
  return file;
}

void BM_RecordAnAnswer(benchmark::State& state) {
  const fs::path file = MakeRecord(static_cast<int>(state.range(0)));
  TRecordWriter writer(file.string());
  TAnswerRecord answer;
  answer.Name = "JOSÉ";
  answer.Range = 1000;
  answer.IsDivision = true;
  answer.First = 945;
  answer.Second = 9;
  answer.Expected = 105;
  answer.Typed = "105";
  answer.Right = true;
  answer.Milliseconds = 4200;
  writer.Append(answer);  // the first answer of a run also reads the record's device
  for (auto _ : state) writer.Append(answer);
  state.SetLabel("budget < 1 ms per answer");
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_RecordAnAnswer)->Arg(30000)->Unit(benchmark::kMicrosecond);

// The first answer of a run: the device is read back from the record's end.
void BM_FirstAnswerOfARun(benchmark::State& state) {
  const fs::path file = MakeRecord(static_cast<int>(state.range(0)));
  TAnswerRecord answer;
  answer.Name = "SITI";
  answer.Range = 10;
  answer.Typed = "12";
  for (auto _ : state) {
    TRecordWriter writer(file.string());
    writer.Append(answer);
  }
  state.SetLabel("budget < 1 ms per answer");
  fs::remove_all(file.parent_path());
}
BENCHMARK(BM_FirstAnswerOfARun)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
