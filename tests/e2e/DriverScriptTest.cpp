/*
 * Checks how script text becomes commands and how JSON text is built, by direct calls in the test
 * process without a game folder or a started driver. Single lines go through ParseScriptLine,
 * which is told its line number, while TScriptReader counts the lines of a stream itself and
 * returns one command for each call. Key names are looked up on their own with FindKey. Tables
 * hold the accepted and refused spellings, so a change of the script language shows up as a row
 * that no longer fits.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "JsonWriter.h"
#include "Script.h"

TEST(DriverScript, ParsesEveryCommand) {
  // Fields that a command does not use are expected to be 0 or empty, and a key without a count is
  // pressed once. For "type", one space after the word is the separator and the rest is kept,
  // further spaces and '#' included, while elsewhere '#' starts a comment. The UTF-8 pair C3 A9
  // arrives as the single byte E9, and a trailing carriage return is dropped.
  const struct {
    const char* line;
    TCommandKind kind;
    std::int64_t number;
    const char* window;
    const char* text;
  } cases[] = {
      {"key Enter", TCommandKind::Key, 1, "", ""},
      {"  key Right 12   # walk", TCommandKind::Key, 12, "", ""},
      {"keydown Shift", TCommandKind::KeyDown, 0, "", ""},
      {"keyup Left", TCommandKind::KeyUp, 0, "", ""},
      {"type  budi #1 ", TCommandKind::Type, 0, "", " budi #1 "},
      {"type caf\xc3\xa9", TCommandKind::Type, 0, "", "caf\xe9"},
      {"close LoginF", TCommandKind::Close, 0, "LoginF", ""},
      {"activate GameF", TCommandKind::Activate, 0, "GameF", ""},
      {"deactivate WaitF", TCommandKind::Deactivate, 0, "WaitF", ""},
      {"frames 0", TCommandKind::Frames, 0, "", ""},
      {"ms 250", TCommandKind::Ms, 250, "", ""},
      {"clock 43200000", TCommandKind::Clock, 43200000, "", ""},
      {"seed 0xFFFFFFFF", TCommandKind::Seed, 0xFFFFFFFF, "", ""},
      {"fail-display 0x80004005", TCommandKind::FailDisplay, 0x80004005, "", ""},
      {"fail-display 7", TCommandKind::FailDisplay, 7, "", ""},
      {"shot MainF out/main.png", TCommandKind::Shot, 0, "MainF", "out/main.png"},
      {"lose-surfaces", TCommandKind::LoseSurfaces, 0, "", ""},
      {"state\r", TCommandKind::State, 0, "", ""},
  };
  for (const auto& c : cases) {
    // The 3 is just a number to find again in the command's Line below.
    const auto command = ParseScriptLine(c.line, 3);
    ASSERT_TRUE(command) << c.line;
    EXPECT_EQ(command->Kind, c.kind) << c.line;
    EXPECT_EQ(command->Number, c.number) << c.line;
    EXPECT_EQ(command->Window, c.window) << c.line;
    EXPECT_EQ(command->Text, c.text) << c.line;
    EXPECT_EQ(command->Line, 3);
  }
  // Click and answer fill fields of their own, so they are checked outside the table. Negative
  // coordinates are allowed.
  const auto click = ParseScriptLine("click LoginF 120 -4", 1);
  EXPECT_EQ(click->X, 120);
  EXPECT_EQ(click->Y, -4);
  EXPECT_TRUE(ParseScriptLine("answer yes", 1)->Yes);
  EXPECT_FALSE(ParseScriptLine("answer no", 1)->Yes);
}

TEST(DriverScript, KeysCarryTheirCodesAndCharacters) {
  // A key that types nothing has 0 for both characters. The codes run on within a group: Num0 is
  // 96 and Num9 is 105, F1 is 112 and F12 is 123. Shift changes letters only; digits stay digits.
  const struct {
    const char* name;
    std::uint16_t vk;
    char plain, shifted;
  } cases[] = {
      {"Enter", 13, 13, 13}, {"Esc", 27, 27, 27},  {"Backspace", 8, 8, 8}, {"Space", 32, ' ', ' '},
      {"Left", 37, 0, 0},    {"Up", 38, 0, 0},     {"Right", 39, 0, 0},    {"Down", 40, 0, 0},
      {"Shift", 16, 0, 0},   {"Ctrl", 17, 0, 0},   {"0", 48, '0', '0'},    {"9", 57, '9', '9'},
      {"A", 65, 'a', 'A'},   {"Z", 90, 'z', 'Z'},  {"Num0", 96, '0', '0'}, {"Num9", 105, '9', '9'},
      {"F1", 112, 0, 0},     {"F12", 123, 0, 0},
  };
  for (const auto& c : cases) {
    const auto key = FindKey(c.name);
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(key->VirtualKey, c.vk) << c.name;
    EXPECT_EQ(key->Plain, c.plain) << c.name;
    EXPECT_EQ(key->Shifted, c.shifted) << c.name;
  }
  // Names must match exactly, case included. Function keys run from F1 to F12 without a leading
  // zero, and the number pad has single digits only.
  for (const char* bad : {"a", "F0", "F13", "F01", "Num10", "enter", "", "AB"})
    EXPECT_FALSE(FindKey(bad)) << bad;
}

TEST(DriverScript, BadLinesAreRefusedWithTheirLineNumber) {
  // The rows cover unknown words, missing or surplus arguments and values out of range. A count of
  // 0 is refused for a key, although "frames 0" is valid, and 0x1FFFFFFFF needs 33 bits where
  // 0xFFFFFFFF still fits the seed.
  const char* bad[] = {"jump",        "key",          "key Foo",      "key Enter 0",  "key Enter x",
                       "close WaitF", "close Nobody", "click MainF 1", "answer maybe", "frames -1",
                       "ms",          "clock 86400000", "seed 0x1FFFFFFFF", "state now", "type",
                       "shot MainF",  "fail-display zz"};
  for (const char* line : bad) {
    try {
      ParseScriptLine(line, 42);
      // Reached only if the parser did not throw.
      ADD_FAILURE() << "accepted: " << line;
    } catch (const TScriptError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("line 42: ", 0), 0u) << e.what();
    }
  }
}

TEST(DriverScript, ReaderSkipsCommentsAndBlankLinesAndCountsLines) {
  std::istringstream in("# a test\n\nkey Enter\r\n   # indented comment\nstate\n");
  TScriptReader reader(in);
  const auto first = reader.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Line, 3);
  const auto second = reader.Next();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Kind, TCommandKind::State);
  EXPECT_EQ(second->Line, 5);
  // The end of the stream gives an empty result, not an error.
  EXPECT_FALSE(reader.Next());
}

TEST(JsonWriter, NestsAndEscapes) {
  TJsonWriter w;
  // The calls name only keys and values; the commas between them come from the writer, also after
  // a nested object or array has closed.
  w.BeginObject()
      .Key("ended").Bool(false)
      .Key("active").Null()
      .Key("boxes").BeginArray().String("Selesai bermain?").String("a\"b\\c\r\n\t\x01").EndArray()
      .Key("empty").BeginObject().EndObject()
      .Key("list").BeginArray().BeginObject().Key("Score").Int(-12).EndObject().Int(3).EndArray()
      .Key("name").String("caf\xc3\xa9")
      .EndObject();
  EXPECT_EQ(w.Text(),
            "{\"ended\":false,\"active\":null,\"boxes\":[\"Selesai bermain?\",\"a\\\"b\\\\c\\r\\n\\t\\u0001\"],"
            "\"empty\":{},\"list\":[{\"Score\":-12},3],\"name\":\"caf\xc3\xa9\"}");
}
