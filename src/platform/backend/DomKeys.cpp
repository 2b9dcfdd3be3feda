#include "DomKeys.h"

#include "KeyTable.h"
#include "VirtualKeys.h"
#include "Win1252.h"

namespace {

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

std::uint16_t VirtualKeyOfDomKey(std::string_view code, std::string_view key) {
  // The browser's text of the key is the layout's character on it (shifted
  // when Shift is held, which changes no letter's code).
  const char32_t layoutCharacter = key.size() == 1 && static_cast<unsigned char>(key[0]) < 0x80 ? key[0] : 0;
  // A keypad key with Num Lock off is named by what it does ("ArrowLeft").
  const bool numLock = !(code.substr(0, 6) == "Numpad" && key.size() > 1);
  return VirtualKeyOfPress(PhysicalKeyOfDomCode(code), layoutCharacter, numLock);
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

std::uint16_t VirtualKeyOfTypedChar(char typed) {
  if (typed >= 'a' && typed <= 'z') return static_cast<std::uint16_t>(typed - 'a' + 'A');
  if ((typed >= 'A' && typed <= 'Z') || (typed >= '0' && typed <= '9')) return static_cast<std::uint16_t>(typed);
  if (typed == ' ') return VK_SPACE;
  return VK_NONE;
}
