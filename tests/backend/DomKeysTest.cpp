// Browser key events in the program's terms: code names to virtual keys, key
// texts to typed Windows-1252 characters.
#include <gtest/gtest.h>

#include <utility>

#include "DomKeys.h"
#include "VirtualKeys.h"

namespace {

// Tables of browser key events are run through four conversion functions, each row giving the
// input and the one result expected. A key press carries two strings, the name of the key's place
// and the text it produces, and the tests settle which of them decides in each case. Unknown input
// gives VK_NONE or character 0, so callers can go on without a special path. The tests share no
// state and can run in any order.
TEST(DomKeysTest, KeyPressesGiveTheVirtualKeysOfTheSdlBackend) {
  struct TCase {
    const char* Code;
    const char* Key;
    std::uint16_t VirtualKey;
  };
  // Digits go by place, so Digit2 stays '2' even when its text is "@", while a letter in the text
  // overrides the place. On the keypad the text shows the Num Lock state: "7" gives the number
  // key, "ArrowLeft" the arrow.
  const TCase cases[] = {
      {"KeyA", "a", 'A'},          {"KeyA", "A", 'A'},
      {"KeyQ", "a", 'A'},          // a letter goes by the layout (AZERTY)
      {"Digit2", "2", '2'},        {"Digit2", "@", '2'},         {"Numpad7", "7", VK_NUMPAD0 + 7},
      {"Numpad4", "ArrowLeft", VK_LEFT},  // Num Lock off
      {"ArrowRight", "ArrowRight", VK_RIGHT}, {"Enter", "Enter", VK_RETURN}, {"NumpadEnter", "Enter", VK_RETURN},
      {"Escape", "Escape", VK_ESCAPE}, {"Backspace", "Backspace", VK_BACK}, {"Space", " ", VK_SPACE},
      {"F5", "F5", VK_F1 + 4},     {"NoSuchKey", "Unidentified", VK_NONE},
  };
  for (const TCase& c : cases) EXPECT_EQ(VirtualKeyOfDomKey(c.Code, c.Key), c.VirtualKey) << c.Code << " " << c.Key;
}

TEST(DomKeysTest, KeyTextsTypeWindows1252CharactersAndControlCharacters) {
  struct TCase {
    const char* Key;
    bool Ctrl, Alt;
    char Typed;
  };
  // The text is UTF-8 and the result one byte: C3 A9 becomes E9, and E2 82 AC becomes 80. Key
  // names such as "Shift" type nothing, and Ctrl or Alt suppresses the character even for Enter.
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
  // The braces give 'A' and '5' the same type as the key constants; a list of mixed types could
  // not be looped over like this.
  for (std::uint16_t key : {VK_RETURN, VK_ESCAPE, VK_F1, std::uint16_t{'A'}, std::uint16_t{'5'}})
    EXPECT_FALSE(IsKeyKeptFromBrowser(key)) << key;
}

TEST(DomKeysTest, CharactersTypedOnTheScreensKeyboardGetTheirKeyboardKeys) {
  // Upper and lower case share one key code, so 'a' gives 'A' and 'Q' gives 'Q'. Characters other
  // than letters, digits and the space are shown here to have no key.
  const std::pair<char, std::uint16_t> cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'Q', 'Q'}, {'0', '0'}, {'9', '9'}, {' ', VK_SPACE},
      {'-', VK_NONE}, {'\'', VK_NONE}, {static_cast<char>(0xE9), VK_NONE}};  // 0xE9: e acute
  for (const auto& [typed, key] : cases) EXPECT_EQ(VirtualKeyOfTypedChar(typed), key) << typed;
}

}  // namespace
