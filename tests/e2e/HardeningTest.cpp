// Files, logs and windows that must never lose a score, stop or hang the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "E2eSupport.h"

using e2e::TGameFolder;

namespace {

// Asked after the error box when closing the main screen fails to save the roster.
const std::string kQuitUnsaved = "Nilai tidak tersimpan. Keluar tanpa menyimpan?";

}  // namespace

TEST(Hardening, ALogThatCannotBeWrittenIsReportedOncePerShowingAndTheGamePlaysOn) {
  TGameFolder folder;
  // A directory under the log's name makes creating the file fail even for a user whom permission
  // bits would not stop.
  std::filesystem::create_directory(folder.File("LOG.txt"));
  const auto run = folder.Run(
      "type budi\nkey Enter\nkey Enter\nframes 3\nkey Right\nframes 3\nstate\nkey Esc\n"
      "key Enter\nframes 3\nstate\nkey Esc\nclose MainF\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  // Two equal boxes, one for each showing of the game window, although several frames and a key
  // press follow the first failure.
  EXPECT_EQ(run.Boxes, std::vector<std::string>(2, "Cannot create file LOG.txt"));
  ASSERT_EQ(run.States.size(), 3u);
  // States 0 and 1 are taken with the game open, after the failure was reported; the wait screen
  // must not be left over it.
  for (int showing : {0, 1}) {
    const auto& state = run.States[static_cast<std::size_t>(showing)];
    EXPECT_TRUE(state["windows"]["GameF"]["visible"].AsBool()) << showing;
    EXPECT_FALSE(state["windows"]["WaitF"]["visible"].AsBool()) << showing;
  }
  EXPECT_TRUE(run.States[2]["ended"].AsBool());
  EXPECT_EQ(folder.Read("KIDKB.DAT").size(), 44u) << "the roster is saved";
}

// The script closes the main screen three times: answered No, answered by Enter, then answered
// Yes. Only the last may end the program, and the player stays in memory until then.
TEST(Hardening, ARosterThatCannotBeWrittenLetsTheChildChooseToQuitWithoutSaving) {
  TGameFolder folder;
  // A folder in the roster file's place: it is neither read nor replaced.
  std::filesystem::create_directory(folder.File("KIDKB.DAT"));
  // The new player's save fails first: reported once, the game goes on. On
  // closing, the error box (OK pressed by the driver), then the question:
  // answered No, then left to Enter, its default.
  const auto run = folder.Run(
      "type budi\nkey Enter\nanswer no\nclose MainF\nstate\nclose MainF\nkey Enter\nstate\n"
      "answer yes\nclose MainF\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  const std::string unsaved = "Cannot create file KIDKB.DAT";
  // The first box comes from saving the new player. Each of the three closes then adds an error
  // box and the question, so 1 + 3 * 2 = 7.
  EXPECT_EQ(run.Boxes, (std::vector<std::string>{unsaved, unsaved, kQuitUnsaved, unsaved, kQuitUnsaved, unsaved,
                                                 kQuitUnsaved}));
  ASSERT_EQ(run.States.size(), 3u);
  for (int kept : {0, 1}) {
    SCOPED_TRACE(kept ? "Enter" : "answer no");
    const auto& state = run.States[static_cast<std::size_t>(kept)];
    EXPECT_FALSE(state["ended"].AsBool()) << "No keeps the window";
    EXPECT_TRUE(state["windows"]["MainF"]["visible"].AsBool());
    EXPECT_EQ(state["roster"]["players"][0]["Name"].AsString(), "BUDI");
  }
  EXPECT_TRUE(run.States[2]["ended"].AsBool());
  // Quitting without saving must also leave the directory in place.
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("KIDKB.DAT")));
}

TEST(Hardening, ADamagedRosterIsKeptAsideAtTheStartAndTheBoxNamesTheCopyBeforeTheNameEntry) {
  TGameFolder folder;
  auto damaged = e2e::RosterBytes({{"ANI", 12, 6, 1, 0x808000}, {"EKO", 3, 1, 0, 0x0000FF}}, 0);
  // The count is the first four bytes of the file, and all bits set reads as -1 in a signed 32-bit
  // number. The records behind it stay intact, so they can still be recovered.
  damaged[0] = 0xFF, damaged[1] = 0xFF, damaged[2] = 0xFF, damaged[3] = 0xFF;  // a count of -1
  folder.Write("KIDKB.DAT", damaged);
  const std::vector<std::string> kept{"Berkas nilai KIDKB.DAT rusak atau tidak dapat dibaca. "
                                      "Berkas lama disimpan sebagai KIDKB.DAT.bak1."};
  // A live session is used instead of a whole script so that the boxes and the copy can be checked
  // before any name is typed.
  e2e::TDriverSession driver(folder);
  const TJsonValue atStart = driver.State();
  EXPECT_EQ(driver.Boxes(), kept);
  EXPECT_TRUE(atStart["windows"]["LoginF"]["visible"].AsBool()) << "the name entry comes after the box";
  // The copy must hold the damaged bytes unchanged and exist before anything can save over the
  // roster.
  EXPECT_EQ(folder.Read("KIDKB.DAT.bak1"), damaged);
  driver.Send("type budi\nkey Enter");
  // ANI and EKO are recovered in spite of the bad count, and BUDI is the third.
  EXPECT_EQ(driver.State()["roster"]["players"].Size(), 3u) << "every whole record is loaded";
  driver.Send("close MainF");
  EXPECT_EQ(driver.Finish(), 0) << driver.Errors();
  EXPECT_EQ(driver.Boxes(), kept) << "said once";
  EXPECT_EQ(folder.Read("KIDKB.DAT.bak1"), damaged);
  // Saving during the session must not set a second copy aside.
  EXPECT_FALSE(folder.Exists("KIDKB.DAT.bak2"));
  // Three records after the header give 8 + 108 = 116 bytes, so the roster is whole again.
  EXPECT_EQ(folder.Read("KIDKB.DAT").size(), 8u + 3 * 36);
}

// Opening a pipe normally blocks until another process opens its other end. Nobody does so here,
// so a plain open would hang the run instead of failing. The scripts go just far enough for the
// program to use the file in question.
TEST(Hardening, ANamedPipeInPlaceOfAFileIsRefusedWithoutWaiting) {
  const struct {
    const char* file;
    const char* script;
    std::vector<std::string> boxes;
  } cases[] = {
      {"SongList.txt", "state\n", {"Cannot open file SongList.txt"}},
      {"BedRoom.jpg", "type budi\nkey Enter\nclose MainF\nstate\n", {"Cannot open file BedRoom.jpg"}},
      {"KIDKB.DAT", "type budi\nkey Enter\nanswer yes\nclose MainF\nstate\n",
       {"Cannot open file KIDKB.DAT", "Cannot create file KIDKB.DAT", "Cannot create file KIDKB.DAT", kQuitUnsaved}},
      {"Kid.VKT", "type budi\nkey Enter\nkey Enter\nframes 2\nclose MainF\nstate\n", {"Cannot open file Kid.VKT"}},
      {"LOG.txt", "type budi\nkey Enter\nkey Enter\nframes 2\nkey Esc\nclose MainF\nstate\n",
       {"Cannot create file LOG.txt"}},
      {"RIWAYAT.CSV",
       "type budi\nkey Enter\nkey Enter\nkey Right 75\nkey Enter\nframes 191\nkey 2\nframes 1\nkey 1\nkey Enter\n"
       "frames 1\nclose GameF\nframes 1\nclose MainF\nstate\n",
       {"Cannot create file RIWAYAT.CSV"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TGameFolder folder;
    // mkfifo fails when the path already exists, so the folder's own copy has to go first.
    folder.Remove(c.file);
    ASSERT_EQ(::mkfifo(folder.File(c.file).c_str(), 0644), 0);
    const auto run = folder.Run(c.script);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    // The roster case lists four: the read at the start, the save of the new player, the save on
    // closing and then the question.
    EXPECT_EQ(run.Boxes, c.boxes);
    EXPECT_TRUE(run.States.at(0)["ended"].AsBool());
    // The pipe must still be there, neither deleted nor replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(folder.File(c.file)));
  }
}

// The second close reaches a game window that is already hidden. It must not start the leaving
// steps again, which could leave the wait screen up with nothing to hide it.
TEST(Hardening, ASecondCloseOfTheHiddenGameWindowLeavesNoWaitWindow) {
  TGameFolder folder;
  const auto run = folder.Run("type budi\nkey Enter\nkey Enter\nframes 2\nclose GameF\nframes 1\nclose GameF\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_TRUE(run.Boxes.empty());
  const auto& state = run.States.at(0);
  EXPECT_TRUE(state["windows"]["MainF"]["visible"].AsBool());
  EXPECT_FALSE(state["windows"]["GameF"]["visible"].AsBool());
  EXPECT_FALSE(state["windows"]["WaitF"]["visible"].AsBool());
  EXPECT_EQ(state["active"].AsString(), "MainF");
}
