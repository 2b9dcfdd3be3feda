#include "URecordForget.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "Classes.h"
#include "FileSave.h"
#include "SysUtils.h"
#include "URecordFields.h"

namespace {

bool IsChildLine(std::string_view line, const std::string& wanted) {
  const std::vector<std::string> fields = SplitCsvLine(line);
  return IsRecordWidth(fields.size()) && fields[0] != "id" && UpperCase(fields[kNameColumn]) == wanted;
}

std::string ReadWhole(const std::string& fileName) {
  std::ifstream input(fileName, std::ios::binary);
  if (!input) throw EFOpenError(fileName);
  std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  if (input.bad()) throw EReadError();
  return text;
}

}  // namespace

std::string WithoutChild(std::string_view text, std::string_view name, std::size_t& removed) {
  const std::string wanted = UpperCase(name);
  std::string kept;
  kept.reserve(text.size());
  while (!text.empty()) {
    const std::size_t cut = text.find('\n');
    const std::size_t length = cut == std::string_view::npos ? text.size() : cut + 1;
    const std::string_view line = text.substr(0, length);
    const std::string_view bare = line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
    if (IsChildLine(bare, wanted)) ++removed;
    else kept += line;
    text.remove_prefix(length);
  }
  return kept;
}

std::size_t ForgetChild(const std::string& fileName, std::string_view name) {
  if (!FileExists(fileName)) return 0;
  std::size_t removed = 0;
  const std::string kept = WithoutChild(ReadWhole(fileName), name, removed);
  if (removed > 0) ReplaceFileContent(fileName, std::vector<std::uint8_t>(kept.begin(), kept.end()));
  return removed;
}
