#include "UReportFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

#include "Classes.h"
#include "SysUtils.h"
#include "UAnswerRecord.h"
#include "URecordReader.h"

std::string TodayText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::string ReportOfRecords(const std::vector<std::string>& recordFiles, TReportOptions options) {
  if (options.Today.empty()) options.Today = TodayText();
  std::vector<std::string> files = recordFiles;
  if (files.empty() && FileExists(kRecordFileName)) files.push_back(kRecordFileName);
  const TRecordSet records = files.empty() ? TRecordSet{} : ReadRecordFiles(files);
  return MakeReport(records.Lines, options);
}

void WriteTextFile(const std::string& fileName, const std::string& text) {
  std::ofstream output(fileName, std::ios::binary | std::ios::trunc);
  if (!output) throw Exception("Cannot create file " + fileName + ". " + std::strerror(errno));
  output.write(text.data(), static_cast<std::streamsize>(text.size()));
  output.flush();
  if (!output) throw Exception("Cannot write file " + fileName + ". " + std::strerror(errno ? errno : EIO));
}
