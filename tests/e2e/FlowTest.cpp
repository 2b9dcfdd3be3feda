// The screen flow of the whole program, run by the scripted driver.
#include <gtest/gtest.h>

#include "E2eSupport.h"

using e2e::TGameFolder;
using e2e::TPlayerRecord;

namespace {

// Typing replaces the "Nama" that Edit1 starts with, and Enter accepts it, so the stored player is
// BUDI in upper case.
const std::string NameBudi = "type budi\nkey Enter\n";

// A misspelt window name, or a visible field that is not a boolean, throws in the JSON reader, so
// it cannot pass as a hidden window.
bool Visible(const TJsonValue& state, const char* window) {
  return state["windows"][window]["visible"].AsBool();
}

// The wait screen is hidden, the main screen shown with its table, no game.
void ExpectBackOnMainScreen(const TJsonValue& state) {
  EXPECT_TRUE(Visible(state, "MainF"));
  EXPECT_FALSE(Visible(state, "GameF"));
  EXPECT_FALSE(Visible(state, "WaitF"));
  EXPECT_FALSE(Visible(state, "LoginF"));
  // Checked apart from WaitF's visibility, since a timer can still run behind a hidden window.
  EXPECT_FALSE(state["wait"]["Timer1"].AsBool());
  // With no game the whole member is JSON null, so reading a field below it here would throw.
  EXPECT_TRUE(state["game"].IsNull());
  EXPECT_EQ(state["active"].AsString(), "MainF");
}

}  // namespace

// The three states are taken at the name entry, after the name is accepted and after the close;
// the last shows that the driver still answers once the program has ended.
TEST(ScreenFlow, FirstRunAsksForANameOverTheMainScreenAndSavesItOnClose) {
  TGameFolder folder;
  const auto run = folder.Run("state\n" + NameBudi + "state\nclose MainF\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  ASSERT_EQ(run.States.size(), 3u);

  const auto& entry = run.States[0];
  EXPECT_EQ(entry["active"].AsString(), "LoginF");
  EXPECT_TRUE(Visible(entry, "MainF"));
  EXPECT_TRUE(Visible(entry, "LoginF"));
  EXPECT_EQ(entry["windows"]["MainF"]["title"].AsString(), "");
  EXPECT_EQ(entry["login"]["Edit1"].AsString(), "Nama");
  // The roster starts empty, so the one player seen later can only come from the name entry.
  EXPECT_EQ(entry["roster"]["players"].Size(), 0u);

  const auto& table = run.States[1];
  ExpectBackOnMainScreen(table);
  EXPECT_EQ(table["windows"]["MainF"]["title"].AsString(), "Tabel nilai BUDI");
  EXPECT_TRUE(table["main"]["LoginDone"].AsBool());
  EXPECT_EQ(table["main"]["ListBox1"]["Count"].AsInt(), 1);
  EXPECT_EQ(table["roster"]["players"][0]["Name"].AsString(), "BUDI");
  EXPECT_EQ(table["roster"]["players"][0]["Score"].AsInt(), 0);

  const auto& end = run.States[2];
  EXPECT_TRUE(end["ended"].AsBool());
  EXPECT_TRUE(run.Boxes.empty()) << "the close button asks nothing";
  const auto saved = folder.Read("KIDKB.DAT");
  // One player takes an 8-byte header and a 36-byte record, 44 bytes in all. This must be an
  // ASSERT, because the byte checks below index into the data.
  ASSERT_EQ(saved.size(), 8u + 36u);
  EXPECT_EQ(saved[0], 1);
  // The name is stored with its length first: byte 8 holds 4 and bytes 9 to 12 hold the letters.
  EXPECT_EQ(saved[8], 4);
  EXPECT_EQ(std::string(saved.begin() + 9, saved.begin() + 13), "BUDI");
}

// The name is typed but Enter is not pressed, so it must count neither as accepted nor as a new
// player. An existing roster must stay the same byte for byte, and where there was none, no file
// may appear.
TEST(ScreenFlow, ClosingTheNameEntryEndsTheProgramWithoutWritingTheRoster) {
  const std::vector<std::uint8_t> earlier = e2e::RosterBytes({{"SITI", 5, 5, 0, 0x0000FF}}, 0);
  for (const bool hadRoster : {false, true}) {
    SCOPED_TRACE(hadRoster ? "with a roster" : "first run");
    TGameFolder folder;
    if (hadRoster) folder.Write("KIDKB.DAT", earlier);
    const auto run = folder.Run("type ani\nclose LoginF\nstate\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    ASSERT_EQ(run.States.size(), 1u);
    EXPECT_TRUE(run.States[0]["ended"].AsBool());
    EXPECT_FALSE(run.States[0]["login"]["NameAccepted"].AsBool());
    EXPECT_EQ(run.States[0]["windows"]["MainF"]["title"].AsString(), "");
    if (hadRoster)
      EXPECT_EQ(folder.Read("KIDKB.DAT"), earlier);
    else
      EXPECT_FALSE(folder.Exists("KIDKB.DAT"));
  }
}

TEST(ScreenFlow, TheGameWindowOpensAndClosesTwiceWithTheWaitScreenHiddenAfterEachStep) {
  TGameFolder folder;
  // The file lists ANI (3 points) before BUDI (9) with index 0 as current. Sorting moves ANI to
  // index 1, so an index left unadjusted would point at BUDI.
  folder.Write("KIDKB.DAT", e2e::RosterBytes({{"ANI", 3, 3, 0, 0x008000}, {"BUDI", 9, 9, 1, 0xFF0000}}, 0));
  // The first visit ends with Esc, the second with the window's close button.
  const auto run = folder.Run("type ani\nkey Enter\nstate\n"
                              "key Enter\nframes 4\nstate\nkey Esc\nstate\n"
                              "key Enter\nframes 4\nstate\nclose GameF\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  // State 0 is the table after the name entry; then each visit adds two, one in the game and one
  // after leaving it.
  ASSERT_EQ(run.States.size(), 5u);
  EXPECT_TRUE(run.Boxes.empty());

  const auto& table = run.States[0];
  EXPECT_EQ(table["roster"]["players"][0]["Name"].AsString(), "BUDI") << "sorted by score";
  EXPECT_EQ(table["roster"]["Current"].AsInt(), 1) << "the current player follows the sort";
  for (int visitNumber : {0, 1}) {
    SCOPED_TRACE(visitNumber);
    // Visit 0 reads states 1 and 2, visit 1 reads states 3 and 4.
    const auto& game = run.States[1 + 2 * visitNumber];
    EXPECT_EQ(game["active"].AsString(), "GameF");
    EXPECT_TRUE(Visible(game, "GameF"));
    EXPECT_FALSE(Visible(game, "MainF"));
    EXPECT_FALSE(Visible(game, "WaitF"));
    EXPECT_FALSE(Visible(game, "LoginF"));
    // The label keeps its text after WaitF is hidden, which lets the test check the wait message
    // afterwards.
    EXPECT_EQ(game["wait"]["Label1"].AsString(), "Mohon ANI menunggu sebentar...");
    EXPECT_EQ(game["windows"]["GameF"]["title"].AsString(), "Numbrina for Windows : Kali - Bagi");
    EXPECT_EQ(game["game"]["Mode"].AsInt(), 0);
    EXPECT_TRUE(game["game"]["IsActive"].AsBool());
    EXPECT_EQ(game["game"]["LastPlace"].AsInt(), -1);
    // The second visit must also show 4; a counter carried over from the first would show 8.
    EXPECT_EQ(game["game"]["frames"].AsInt(), 4) << "frames count from each showing";

    const auto& back = run.States[2 + 2 * visitNumber];
    ExpectBackOnMainScreen(back);
    EXPECT_EQ(back["windows"]["MainF"]["title"].AsString(), "Tabel nilai ANI");
    EXPECT_EQ(back["main"]["ListBox1"]["Count"].AsInt(), 2) << "no second name entry";
  }
}

// State 0 is taken during the name entry and state 1 with the game open, so each window is
// measured at a point where the program has already laid it out.
TEST(ScreenFlow, WindowsHaveTheirSizesAndAreCentredOnTheDesktop) {
  TGameFolder folder;
  const auto run = folder.Run("state\n" + NameBudi + "key Enter\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  const struct {
    std::size_t state;
    const char* window;
    int width, height;
  } cases[] = {{0, "MainF", 408, 328}, {0, "LoginF", 314, 353}, {1, "GameF", 408, 345}, {1, "WaitF", 294, 98}};
  for (const auto& c : cases) {
    const auto& w = run.States.at(c.state)["windows"][c.window];
    EXPECT_EQ(w["width"].AsInt(), c.width) << c.window;
    EXPECT_EQ(w["height"].AsInt(), c.height) << c.window;
    // The desktop is 1280 by 1024. MainF, 408 wide, starts at (1280 - 408) / 2 = 436; for an odd
    // difference integer division drops the half, so LoginF's top is 671 / 2 = 335.
    EXPECT_EQ(w["left"].AsInt(), (1280 - c.width) / 2) << c.window;
    EXPECT_EQ(w["top"].AsInt(), (1024 - c.height) / 2) << c.window;
  }
}

// Three frames count, the five sent while the window is inactive do not, and two more after
// activation make 5. Counting the inactive ones would give 8 and then 10.
TEST(ScreenFlow, FramesAreRenderedOnlyWhileTheGameWindowIsActive) {
  TGameFolder folder;
  const auto run = folder.Run(NameBudi +
                              "key Enter\nframes 3\ndeactivate GameF\nframes 5\nstate\n"
                              "activate GameF\nframes 2\nstate\nkey Esc\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  ASSERT_EQ(run.States.size(), 3u);
  EXPECT_FALSE(run.States[0]["game"]["IsActive"].AsBool());
  EXPECT_EQ(run.States[0]["game"]["frames"].AsInt(), 3);
  EXPECT_EQ(run.States[1]["game"]["frames"].AsInt(), 5);
  ExpectBackOnMainScreen(run.States[2]);
}

// Comment lines count towards the reported number: "walk left" is the sixth line because "# fine
// so far" is the fourth.
TEST(ScreenFlow, ABadCommandStopsTheRunWithItsLineAndAFailureStatus) {
  TGameFolder folder;
  // BUDI is in the roster: choosing him changes what only a close saves.
  const auto roster = e2e::RosterBytes({{"ANI", 5, 5, 0, 0x808000}, {"BUDI", 3, 3, 0, 0x0000FF}}, 0);
  folder.Write("KIDKB.DAT", roster);
  const auto run = folder.Run("type budi\nkey Enter\nstate\n# fine so far\nkey Enter\nwalk left\nclose MainF\n");
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_NE(run.Errors.find("line 6: unknown command: walk"), std::string::npos) << run.Errors;
  // The state printed before the bad command is kept, and the "close MainF" after it is not run.
  EXPECT_EQ(run.States.size(), 1u);
  EXPECT_EQ(folder.Read("KIDKB.DAT"), roster) << "stopped where it was, nothing saved";
}
