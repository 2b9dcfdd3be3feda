// Browser key events in the program's terms: code names to virtual keys, key
// texts to typed Windows-1252 characters.
#include <gtest/gtest.h>

#include "DomKeys.h"
#include "VirtualKeys.h"

namespace {

TEST(DomKeysTest, CodeNamesGiveTheVirtualKeysOfTheSdlBackend) {
  const std::pair<const char*, std::uint16_t> cases[] = {
      {"KeyA", 'A'},          {"KeyZ", 'Z'},          {"Digit0", '0'},        {"Digit9", '9'},
      {"Numpad0", VK_NUMPAD0}, {"Numpad7", VK_NUMPAD0 + 7}, {"F1", VK_F1}, {"F12", VK_F1 + 11},
      {"Enter", VK_RETURN},   {"NumpadEnter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Backspace", VK_BACK},
      {"Tab", VK_TAB},        {"Space", VK_SPACE},    {"ArrowLeft", VK_LEFT}, {"ArrowRight", VK_RIGHT},
      {"ArrowUp", VK_UP},     {"ArrowDown", VK_DOWN}, {"ShiftRight", VK_SHIFT}, {"ControlLeft", VK_CONTROL},
      {"AltLeft", VK_MENU},   {"Delete", VK_DELETE},  {"Home", VK_HOME},      {"End", VK_END},
      {"F13", 0},             {"Key", 0},             {"KeyAA", 0},           {"", 0},
      {"Digit", 0},           {"MediaPlayPause", 0},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(VirtualKeyOfDomCode(code), key) << code;
}

TEST(DomKeysTest, KeyTextsTypeWindows1252CharactersAndControlCharacters) {
  struct TCase {
    const char* Key;
    bool Ctrl, Alt;
    char Typed;
  };
  const TCase cases[] = {
      {"a", false, false, 'a'},       {"A", false, false, 'A'},   {"7", false, false, '7'},
      {" ", false, false, ' '},       {"?", false, false, '?'},   {"\xC3\xA9", false, false, '\xE9'},  // é
      {"\xE2\x82\xAC", false, false, '\x80'},                                                      // €
      {"\xE4\xB8\xAD", false, false, 0},  // a character Windows-1252 lacks
      {"Enter", false, false, 13},    {"Backspace", false, false, 8}, {"Escape", false, false, 27},
      {"Tab", false, false, 9},       {"ArrowLeft", false, false, 0}, {"Shift", false, false, 0},
      {"a", true, false, 0},          {"a", false, true, 0},      {"Enter", true, false, 0},
      {"", false, false, 0},          {"\xC3", false, false, 0},  // a broken sequence
  };
  for (const TCase& c : cases) EXPECT_EQ(TypedCharOfDomKey(c.Key, c.Ctrl, c.Alt), c.Typed) << c.Key;
}

TEST(DomKeysTest, OnlyTheKeysThatScrollOrNavigateAreKeptFromTheBrowser) {
  for (std::uint16_t key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_BACK, VK_SPACE, VK_TAB})
    EXPECT_TRUE(IsKeyKeptFromBrowser(key)) << key;
  for (std::uint16_t key : {VK_RETURN, VK_ESCAPE, VK_F1, std::uint16_t{'A'}, std::uint16_t{'5'}})
    EXPECT_FALSE(IsKeyKeptFromBrowser(key)) << key;
}

}  // namespace
