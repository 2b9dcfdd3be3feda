// The name-entry screen's rules, run by the scripted driver.
#include <gtest/gtest.h>

#include "E2eSupport.h"

using e2e::TGameFolder;

namespace {

// The order matters, because the random draw is used directly as the index.
const char* const Prompts[5] = {
    "Kamu belum mengisi namamu pada kotak putih",
    "Nama kamu belum diisikan pada kotak putih dibawah ini",
    "Isi dulu namamu baru kemudian bisa bermain",
    "Siapa namamu ? mohon isi pada kotak putih",
    "Namamu belum diisikan pada kotak putih, mohon diisi",
};

// The shared generator's draw below n after the seed, worked out here on its own.
std::uint32_t DrawAfterSeed(std::uint32_t seed, std::uint32_t n) {
  // Unsigned 32-bit arithmetic wraps on purpose. Seed 77 gives 10377737602, which wraps to
  // 1787803010.
  const std::uint32_t next = seed * 134775813u + 1u;
  // The high half of the 64-bit product scales the number to 0..n-1 without a remainder. With
  // 1787803010 and n = 5 the product is 8939015050, and its high half is 2, the third prompt.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(next) * n) >> 32);
}

}  // namespace

// Only the exact text "Nama" and an empty box count as no name, so "nama", "Nama " and three
// blanks are accepted. Blanks are kept, names are cut after 16 characters, and only plain letters
// are raised: the accented letter stays as typed.
TEST(NameEntry, AcceptedNamesAreStoredInUpperCaseExactlyAsTyped) {
  const struct {
    const char* script;  // typing into the box, whose "Nama" is selected
    const char* stored;
  } cases[] = {
      {"type budi\n", "BUDI"},
      {"type nama\n", "NAMA"},
      {"type Nama \n", "NAMA "},
      {"type   siti rahma  \n", "  SITI RAHMA  "},
      {"type    \n", "   "},
      {"type abcdefghijklmnopqrstuvwxyz\n", "ABCDEFGHIJKLMNOP"},
      {"type caf\xc3\xa9 12\n", "CAF\xc3\xa9 12"},
      {"key Backspace\nkeydown Shift\nkey A\nkeyup Shift\nkey B\n", "AB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // A fresh folder for each case keeps the roster at one player, whatever the earlier cases
    // stored.
    TGameFolder folder;
    const auto run = folder.Run(std::string(c.script) + "key Enter\nstate\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const auto& state = run.States.at(0);
    EXPECT_TRUE(state["login"]["NameAccepted"].AsBool());
    EXPECT_FALSE(state["windows"]["LoginF"]["visible"].AsBool());
    ASSERT_EQ(state["roster"]["players"].Size(), 1u);
    EXPECT_EQ(state["roster"]["players"][0]["Name"].AsString(), c.stored);
    EXPECT_EQ(state["windows"]["MainF"]["title"].AsString(), std::string("Tabel nilai ") + c.stored);
  }
}

// Typing "Na" and then "ma" rebuilds the default text, which is refused just like the untouched
// box. The refused text stays in the box and no player is added.
TEST(NameEntry, NoNameGivesARandomPromptAndKeepsTheScreen) {
  const struct {
    const char* typing;
    const char* left;
  } cases[] = {{"", "Nama"}, {"key Backspace\n", ""}, {"type Na\ntype ma\n", "Nama"}};
  // The last seed is above the signed 32-bit range, so it also checks that seeds are read as
  // unsigned.
  const std::uint32_t seeds[] = {1, 77, 123456789, 4000000000u};
  for (const auto& c : cases) {
    for (const std::uint32_t seed : seeds) {
      SCOPED_TRACE(std::string(c.typing) + " seed " + std::to_string(seed));
      TGameFolder folder;
      // The seed is set just before Enter, so the prompt is the first draw after it, as
      // DrawAfterSeed assumes.
      const auto run =
          folder.Run(std::string(c.typing) + "seed " + std::to_string(seed) + "\nkey Enter\nstate\n");
      ASSERT_EQ(run.ExitCode, 0) << run.Errors;
      const auto& login = run.States.at(0)["login"];
      EXPECT_EQ(login["Label1"].AsString(), Prompts[DrawAfterSeed(seed, 5)]);
      EXPECT_EQ(login["Edit1"].AsString(), c.left);
      EXPECT_FALSE(login["NameAccepted"].AsBool());
      EXPECT_TRUE(run.States[0]["windows"]["LoginF"]["visible"].AsBool());
      EXPECT_EQ(run.States[0]["roster"]["players"].Size(), 0u);
    }
  }
}

TEST(NameEntry, ANameTypedAgainInAnyCaseSelectsTheExistingPlayer) {
  TGameFolder folder;
  // The file names index 0, ANI, as current, so the 1 expected below can only come from choosing
  // BUDI by name.
  folder.Write("KIDKB.DAT", e2e::RosterBytes({{"ANI", 4, 4, 0, 0x0000FF}, {"BUDI", 2, 2, 0, 0x008000}}, 0));
  const auto run = folder.Run("type Budi\nkey Enter\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  const auto& state = run.States.at(0);
  // The count must stay at 2: a comparison that minded case would add a third player.
  ASSERT_EQ(state["roster"]["players"].Size(), 2u);
  EXPECT_EQ(state["roster"]["Current"].AsInt(), 1);
  EXPECT_EQ(state["main"]["ListBox1"]["Count"].AsInt(), 2);
  EXPECT_EQ(state["windows"]["MainF"]["title"].AsString(), "Tabel nilai BUDI");
}
