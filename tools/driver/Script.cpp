/*
 * Turns script text into checked commands. TScriptReader::Next reads lines and counts them,
 * ParseScriptLine splits a line into words and picks the branch for its first word, and the
 * helpers check the arguments and fill in a TScriptCommand. A bad line ends in Fail, which throws
 * TScriptError with the line number, so a command that is returned has passed its checks. Which
 * fields are meaningful depends on Kind; the others keep their defaults.
 */
#include "Script.h"

#include <charconv>
#include <vector>

#include "Win1252.h"

namespace {

struct TNamedKey {
  const char* Name;
  TKeySpec Key;
};

// The three values are the virtual-key code, then the character without and with Shift. Enter
// types 13 either way, while Left has 0 twice because it types nothing.
constexpr TNamedKey NamedKeys[] = {
    {"Enter", {13, 13, 13}},  {"Esc", {27, 27, 27}},   {"Backspace", {8, 8, 8}},
    {"Tab", {9, 9, 9}},       {"Space", {32, ' ', ' '}}, {"Left", {37, 0, 0}},
    {"Up", {38, 0, 0}},       {"Right", {39, 0, 0}},   {"Down", {40, 0, 0}},
    {"Shift", {16, 0, 0}},    {"Ctrl", {17, 0, 0}},    {"Alt", {18, 0, 0}},
    {"Delete", {46, 0, 0}},   {"Home", {36, 0, 0}},    {"End", {35, 0, 0}},
};

// Being noreturn matters to callers: ParseKey dereferences its optional right after the check and
// relies on Fail not coming back.
[[noreturn]] void Fail(int line, const std::string& message) {
  throw TScriptError("line " + std::to_string(line) + ": " + message);
}

// The words are views into the given text, so that text must outlive them.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // A '#' starts a comment only where a word would begin: "state # now" gives one word, but
    // "a#b" stays whole.
    if (i >= text.size() || text[i] == '#') break;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::int64_t ParseNumber(std::string_view word, int line, std::int64_t min, std::int64_t max,
                         bool allowHex = false) {
  int base = 10;
  // The length test leaves a bare "0x" to the decimal parse, which stops at the 'x' and is
  // rejected. With digits after it, "0x1F" becomes 31.
  if (allowHex && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    word.remove_prefix(2);
    base = 16;
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  // The whole word must be consumed, so "12a" fails although from_chars reads 12 from it. A value
  // too large for 64 bits fails through ec.
  if (ec != std::errc() || end != word.data() + word.size() || word.empty())
    Fail(line, "not a number: " + std::string(word));
  if (value < min || value > max) Fail(line, "number out of range: " + std::string(word));
  return value;
}

std::string ParseWindow(std::string_view word, int line, bool closable) {
  const std::string name(word);
  const bool known =
      name == "MainF" || name == "LoginF" || name == "GameF" || name == "WaitF" || name == "Dialog";
  // WaitF is a known window for the other commands but is refused by close, the one caller that
  // passes closable as true.
  if (!known || (closable && name == "WaitF")) Fail(line, "unknown window: " + name);
  return name;
}

void ExpectArgs(const std::vector<std::string_view>& words, std::size_t minArgs, std::size_t maxArgs,
                int line) {
  // The first word is the verb and isn't counted. The list must not be empty, or the unsigned
  // subtraction would wrap; ParseScriptLine returns early for that case.
  const std::size_t args = words.size() - 1;
  if (args < minArgs || args > maxArgs)
    Fail(line, "wrong number of arguments for " + std::string(words[0]));
}

TKeySpec ParseKey(std::string_view word, int line) {
  const auto key = FindKey(word);
  if (!key) Fail(line, "unknown key: " + std::string(word));
  return *key;
}

}  // namespace

// Matching is case-sensitive: "A" is a key and "a" is not. Letters and digits use their character
// code as the key code, so "A" gives 65 with 'a' plain and 'A' shifted. "Num7" gives 96 + 7 = 103.
std::optional<TKeySpec> FindKey(std::string_view name) {
  for (const auto& k : NamedKeys)
    if (name == k.Name) return k.Key;
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return TKeySpec{static_cast<std::uint16_t>(name[0]), name[0], name[0]};
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return TKeySpec{static_cast<std::uint16_t>(name[0]), static_cast<char>(name[0] - 'A' + 'a'), name[0]};
  if (name.size() == 4 && name.substr(0, 3) == "Num" && name[3] >= '0' && name[3] <= '9')
    return TKeySpec{static_cast<std::uint16_t>(96 + name[3] - '0'), name[3], name[3]};
  // A lone "F" has already been returned as a letter, so at least one more character follows here.
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    // The test on name[1] refuses a leading zero such as "F05". "F5" gives 111 + 5 = 116.
    if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 12 && name[1] != '0')
      return TKeySpec{static_cast<std::uint16_t>(111 + n), 0, 0};
  }
  return std::nullopt;
}

std::optional<TScriptCommand> ParseScriptLine(std::string_view text, int line) {
  // getline leaves the '\r' of a Windows line end, which would otherwise stick to the last word or
  // to typed text.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const auto words = SplitWords(text);
  if (words.empty()) return std::nullopt;

  TScriptCommand c;
  c.Line = line;
  const std::string_view verb = words[0];
  if (verb == "key") {
    ExpectArgs(words, 1, 2, line);
    c.Kind = TCommandKind::Key;
    c.Key = ParseKey(words[1], line);
    c.KeyName = words[1];
    c.Number = words.size() > 2 ? ParseNumber(words[2], line, 1, 100000) : 1;
  } else if (verb == "keydown" || verb == "keyup") {
    ExpectArgs(words, 1, 1, line);
    c.Kind = verb == "keydown" ? TCommandKind::KeyDown : TCommandKind::KeyUp;
    c.Key = ParseKey(words[1], line);
    c.KeyName = words[1];
  } else if (verb == "type") {
    // The rest of the line after "type" and one blank, spaces and '#' included.
    c.Kind = TCommandKind::Type;
    // The verb is the first word, so the first "type" found is the verb itself even when the text
    // contains the word again.
    const std::size_t at = text.find("type") + 4;
    std::string_view rest = text.substr(at);
    if (rest.empty() || (rest[0] != ' ' && rest[0] != '\t')) Fail(line, "type needs a text");
    // Just one blank is dropped, so "type  a" types a space and then "a", and "type " gives an
    // empty text.
    c.Text = Utf8ToWin1252(rest.substr(1));
  } else if (verb == "close" || verb == "activate" || verb == "deactivate") {
    ExpectArgs(words, 1, 1, line);
    c.Kind = verb == "close"      ? TCommandKind::Close
             : verb == "activate" ? TCommandKind::Activate
                                  : TCommandKind::Deactivate;
    c.Window = ParseWindow(words[1], line, verb == "close");
  } else if (verb == "click") {
    ExpectArgs(words, 3, 3, line);
    c.Kind = TCommandKind::Click;
    c.Window = ParseWindow(words[1], line, false);
    c.X = static_cast<int>(ParseNumber(words[2], line, -100000, 100000));
    c.Y = static_cast<int>(ParseNumber(words[3], line, -100000, 100000));
  } else if (verb == "answer") {
    ExpectArgs(words, 1, 1, line);
    c.Kind = TCommandKind::Answer;
    if (words[1] != "yes" && words[1] != "no") Fail(line, "answer takes yes or no");
    c.Yes = words[1] == "yes";
  } else if (verb == "frames" || verb == "ms") {
    ExpectArgs(words, 1, 1, line);
    c.Kind = verb == "frames" ? TCommandKind::Frames : TCommandKind::Ms;
    c.Number = ParseNumber(words[1], line, 0, 100'000'000);
  } else if (verb == "clock") {
    ExpectArgs(words, 1, 1, line);
    c.Kind = TCommandKind::Clock;
    // The upper limit is one less than the 86,400,000 milliseconds of a day.
    c.Number = ParseNumber(words[1], line, 0, 86'399'999);
  } else if (verb == "seed") {
    ExpectArgs(words, 1, 1, line);
    c.Kind = TCommandKind::Seed;
    c.Number = ParseNumber(words[1], line, 0, 0xFFFFFFFF, true);
  } else if (verb == "shot") {
    ExpectArgs(words, 2, 2, line);
    c.Kind = TCommandKind::Shot;
    c.Window = ParseWindow(words[1], line, false);
    // The file name is a single word, so it can't contain blanks.
    c.Text = words[2];
  } else if (verb == "lose-surfaces" || verb == "state") {
    ExpectArgs(words, 0, 0, line);
    c.Kind = verb == "state" ? TCommandKind::State : TCommandKind::LoseSurfaces;
  } else if (verb == "fail-display") {
    ExpectArgs(words, 1, 1, line);
    c.Kind = TCommandKind::FailDisplay;
    c.Number = ParseNumber(words[1], line, 0, 0xFFFFFFFF, true);
  } else {
    Fail(line, "unknown command: " + std::string(verb));
  }
  return c;
}

std::optional<TScriptCommand> TScriptReader::Next() {
  std::string text;
  // Blank and comment lines are counted too, which keeps the numbers in error messages equal to
  // those of the script. The text is reused for the next line, so the command holds its own copies
  // of the strings.
  while (std::getline(Input, text)) {
    ++LineNumber;
    if (auto command = ParseScriptLine(text, LineNumber)) return command;
  }
  return std::nullopt;
}
