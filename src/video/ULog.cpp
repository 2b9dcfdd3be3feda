#include "ULog.h"

#include <cstdio>

#include "Classes.h"
#include "SysUtils.h"

TLog::TLog(std::string fileName, bool enabled) : FileName(std::move(fileName)), Enabled(enabled) {}

TLog::~TLog() {
  if (!Enabled) return;
  try {
    WriteFile();
  } catch (const Exception& e) {
    std::fprintf(stderr, "Log not written: %s\n", e.Message().c_str());
  }
}

void TLog::Add(const std::string& line) {
  if (!Enabled) return;
  Lines.push_back(line);
  WriteFile();
}

void TLog::WriteFile() const {
  std::string text;
  for (const std::string& line : Lines) {
    text += line;
    text += "\r\n";
  }
  TFileStream file(FileName, TFileMode::Create);
  file.WriteBuffer(text.data(), text.size());
  file.Close();
}
