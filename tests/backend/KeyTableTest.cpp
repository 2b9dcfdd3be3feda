// The shared key table: both of its names find each key, and a press is
// resolved the same way whichever backend looked the key up.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "KeyTable.h"

namespace {

// The shared key table is walked entry by entry to prove that its two lookups lead back to the
// very same entry, and then presses are resolved from browser names to key codes. Lookups return
// pointers into the table, so the tests compare addresses; two entries with one scancode would
// fail, since a lookup can return only one of them.
TEST(KeyTableTest, EveryKeyIsFoundByItsScancodeAndItsBrowserName) {
  std::set<std::string_view> names;
  for (const TPhysicalKey& key : PhysicalKeys()) {
    EXPECT_EQ(PhysicalKeyOfScancode(key.SdlScancode), &key) << key.SdlScancode;
    EXPECT_NE(key.VirtualKey, 0) << key.SdlScancode;
    // A key may lack a browser name. Such entries are skipped here, and looking up the empty name
    // must still find nothing.
    if (key.DomCode.empty()) continue;
    EXPECT_TRUE(names.insert(key.DomCode).second) << key.DomCode << " twice";
    EXPECT_EQ(PhysicalKeyOfDomCode(key.DomCode), &key) << key.DomCode;
  }
  EXPECT_EQ(PhysicalKeyOfDomCode(""), nullptr);
  EXPECT_EQ(PhysicalKeyOfDomCode("Fn"), nullptr);
  EXPECT_EQ(PhysicalKeyOfScancode(0), nullptr);
}

TEST(KeyTableTest, BrowserNamesGiveTheKeysCodes) {
  // A character of 0 means the layout gave none, so the place decides; otherwise 'a' on KeyQ gives
  // 'A'. Num Lock turns Numpad4 from 100 into the left arrow.
  const struct {
    std::string_view code;
    char32_t character;
    bool numLock;
    std::uint16_t vk;
  } cases[] = {
      {"Enter", 0, true, 13},          {"NumpadEnter", 0, true, 13},     {"Escape", 0, true, 27},
      {"Digit7", '7', true, '7'},      {"KeyQ", 'a', true, 'A'},         {"KeyM", ',', true, 188},
      {"Numpad4", 0, true, 100},       {"Numpad4", 0, false, VK_LEFT},   {"NumpadAdd", 0, false, 107},
      {"NumpadDecimal", 0, false, 46}, {"Quote", '\'', true, 222},       {"IntlBackslash", '<', true, 226},
      {"Pause", 0, true, 19},          {"PrintScreen", 0, true, 44},     {"ScrollLock", 0, true, 145},
      {"MetaLeft", 0, true, 91},       {"ContextMenu", 0, true, 93},     {"F24", 0, true, 135},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VirtualKeyOfPress(PhysicalKeyOfDomCode(c.code), c.character, c.numLock), c.vk) << c.code;
  }
  // An unknown key's null pointer can be passed straight on.
  EXPECT_EQ(VirtualKeyOfPress(nullptr, 0, true), VK_NONE);
}

}  // namespace
