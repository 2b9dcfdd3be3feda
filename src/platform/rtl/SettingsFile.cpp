/*
 * Works out where the user's settings live from two environment values and turns that file's lines
 * into a map of text to text. ReadUserSettings feeds the path from UserSettingsFile into
 * ReadSettingsFile, so an empty path simply ends as an empty map. Values stay plain strings here;
 * nothing checks keys or converts numbers.
 */
#include "SettingsFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include "SysUtils.h"

namespace fs = std::filesystem;

namespace {

// The result is a view into the caller's text and lives no longer than it. '\r' counts as a blank,
// so files with CRLF line ends read the same.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

fs::path UserSettingsFile(const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome && fs::path(xdgConfigHome).is_absolute())
    return fs::path(xdgConfigHome) / "numbrina" / "numbrina.conf";
  if (home && fs::path(home).is_absolute()) return fs::path(home) / ".config" / "numbrina" / "numbrina.conf";
  return {};
}

TSettings ReadSettingsFile(const fs::path& file) {
  TSettings settings;
  std::error_code missing;
  if (file.empty() || !fs::exists(file, missing)) return settings;
  std::ifstream in(file);
  if (!in) throw Exception("Cannot open file " + file.string() + ". " + std::strerror(errno));
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    const std::size_t equals = text.find('=');
    // A line without '=' and one such as "= 5" both give an empty key and raise below; past that
    // check, equals + 1 is a real position.
    const std::string_view key = equals == std::string_view::npos ? std::string_view() : Trimmed(text.substr(0, equals));
    if (key.empty())
      throw Exception("Cannot read file " + file.string() + ", line " + std::to_string(number) +
                      ": a setting is written as key = value");
    // The split is at the first '=', so "a = b=c" stores "b=c". A repeated key keeps its last
    // value.
    settings[std::string(key)] = std::string(Trimmed(text.substr(equals + 1)));
  }
  // getline stops at the end of the file and on a read error alike; bad() tells the error apart.
  if (in.bad()) throw Exception("Cannot read file " + file.string() + ". " + std::strerror(errno));
  return settings;
}

TSettings ReadUserSettings() { return ReadSettingsFile(UserSettingsFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))); }
