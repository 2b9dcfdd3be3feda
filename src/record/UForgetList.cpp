/*
 * Turns the forget list's text into entries and tests record lines against them: a line counts as
 * forgotten only when one entry matches its name and is no older than the line.
 */
#include "UForgetList.h"

#include "SysUtils.h"
#include "URecordFields.h"
#include "UTimeStamp.h"

std::vector<TForgetEntry> ParseForgetList(std::string_view text) {
  std::vector<TForgetEntry> entries;
  while (!text.empty()) {
    const std::size_t cut = text.find('\n');
    std::string_view line = text.substr(0, cut);
    text.remove_prefix(cut == std::string_view::npos ? text.size() : cut + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string> fields = SplitCsvLine(line);
    TTimeStamp stamp;
    if (fields.size() != 2 || fields[1].empty() || !ParseTimeStamp(fields[0], stamp)) continue;
    entries.push_back({std::string(line), fields[1], stamp.UtcSeconds});
  }
  return entries;
}

bool IsForgotten(std::string_view name, std::int64_t utcSeconds, const std::vector<TForgetEntry>& list) {
  if (list.empty()) return false;
  const std::string key = UpperCase(name);
  // A name may stand in several entries, so a line too late for one can still fall under another.
  for (const TForgetEntry& entry : list)
    if (utcSeconds <= entry.UtcSeconds && UpperCase(entry.Name) == key) return true;
  return false;
}
