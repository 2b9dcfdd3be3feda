#include "DomKeys.h"

#include <array>
#include <utility>

#include "VirtualKeys.h"
#include "Win1252.h"

namespace {

constexpr std::array<std::pair<std::string_view, std::uint16_t>, 36> NamedKeys{{
    {"Enter", VK_RETURN},     {"NumpadEnter", VK_RETURN}, {"Escape", VK_ESCAPE},
    {"Backspace", VK_BACK},   {"Tab", VK_TAB},            {"Space", VK_SPACE},
    {"ArrowLeft", VK_LEFT},   {"ArrowUp", VK_UP},         {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},   {"ShiftLeft", VK_SHIFT},    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL}, {"ControlRight", VK_CONTROL}, {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},    {"Delete", VK_DELETE},      {"Home", VK_HOME},
    {"End", VK_END},          {"PageUp", 33},             {"PageDown", 34},
    {"Insert", 45},           {"NumpadMultiply", 106},    {"NumpadAdd", 107},
    {"NumpadSubtract", 109},  {"NumpadDecimal", 110},     {"NumpadDivide", 111},
    {"Minus", 189},           {"Equal", 187},             {"Comma", 188},
    {"Period", 190},          {"Slash", 191},             {"Semicolon", 186},
    {"Quote", 222},           {"BracketLeft", 219},       {"BracketRight", 221},
}};

// The number after a prefix ("F5" after "F"), or -1.
int NumberAfter(std::string_view code, std::string_view prefix) {
  if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return -1;
  int n = 0;
  for (char c : code.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The Windows-1252 byte of text that is exactly one UTF-8 character, or -1.
int WinByteOfUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || length != text.size()) return -1;
  char32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return -1;
    codepoint = (codepoint << 6) | (next & 0x3F);
  }
  return CodepointToWin1252(codepoint);
}

}  // namespace

std::uint16_t VirtualKeyOfDomCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<std::uint16_t>(code[3]);
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return static_cast<std::uint16_t>(code[5]);
  if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9')
    return static_cast<std::uint16_t>(VK_NUMPAD0 + (code[6] - '0'));
  if (int f = NumberAfter(code, "F"); f >= 1 && f <= 12) return static_cast<std::uint16_t>(VK_F1 + f - 1);
  for (const auto& [name, key] : NamedKeys) {
    if (name == code) return key;
  }
  return 0;
}

char TypedCharOfDomKey(std::string_view key, bool ctrl, bool alt) {
  if (ctrl || alt) return 0;
  if (key == "Enter") return 13;
  if (key == "Backspace") return 8;
  if (key == "Escape") return 27;
  if (key == "Tab") return 9;
  // A named key ("ArrowLeft", "Shift") is more than one character.
  if (key.empty()) return 0;
  const int byte = WinByteOfUtf8(key);
  return byte >= 32 ? static_cast<char>(byte) : 0;
}

bool IsKeyKeptFromBrowser(std::uint16_t virtualKey) {
  switch (virtualKey) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_BACK:
    case VK_SPACE:
    case VK_TAB:
      return true;
    default:
      return false;
  }
}
