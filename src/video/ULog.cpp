/*
 * Keeps log lines in memory and writes them to a file that is opened on first use. Add and the
 * destructor run their file work inside Guarded, which turns an exception into a call of Fail.
 * Fail clears Enabled, and both callers return early once it is off.
 */
#include "ULog.h"

#include <cstdio>
#include <new>

#include "Classes.h"
#include "SysUtils.h"

namespace {
const std::string kLineEnd = "\r\n";
}  // namespace

TLog::TLog(std::string fileName, bool enabled) : FileName(std::move(fileName)), Enabled(enabled) {}

TLog::~TLog() {
  if (!Enabled) return;
  Guarded([this] {
    if (!File) File = std::make_unique<TFileStream>(FileName, TFileMode::Create);
    File->Close();
  });
}

void TLog::Add(const std::string& line) {
  if (!Enabled || Full) return;
  Guarded([&] {
    const std::int64_t size = static_cast<std::int64_t>(line.size() + kLineEnd.size());
    // A line that ends exactly at the limit still fits: 4,194,300 bytes written plus a 2-byte line
    // and its CR LF make 4,194,304.
    if (Written + size <= kLogMaxBytes) {
      Lines.push_back(line);
      Append(line);
      return;
    }
    Full = true;
    const std::string last =
        "(Log full) => no further lines are written past " + IntToStr(kLogMaxBytes) + " bytes";
    Lines.push_back(last);
    Append(last);
  });
}

void TLog::Append(const std::string& line) {
  if (!File) File = std::make_unique<TFileStream>(FileName, TFileMode::Create);
  File->WriteBuffer(line.data(), line.size());
  File->WriteBuffer(kLineEnd.data(), kLineEnd.size());
  File->Flush();
  Written += static_cast<std::int64_t>(line.size() + kLineEnd.size());
}

template <class Step>
void TLog::Guarded(Step&& step) {
  try {
    step();
  } catch (const Exception& error) {
    Fail(error);
  } catch (const std::bad_alloc&) {
    Fail(EOutOfMemory());
  } catch (const std::exception& error) {
    Fail(Exception(error.what()));
  }
}

void TLog::Fail(const Exception& error) {
  // Switched off before the handler runs, so a handler that itself adds a line to this log has it
  // dropped.
  Enabled = false;
  File.reset();
  try {
    if (OnFailure) {
      OnFailure(error);
      return;
    }
  } catch (const std::exception&) {
    // The handler itself failed: standard error is left to say it.
  }
  std::fprintf(stderr, "%s not written: %s\n", FileName.c_str(), error.Message().c_str());
}
