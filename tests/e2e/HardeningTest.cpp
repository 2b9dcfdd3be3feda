// Files, logs and windows that must never lose a score, stop or hang the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "E2eSupport.h"

using e2e::TGameFolder;

namespace {

const std::string kQuitUnsaved = "Nilai tidak tersimpan. Keluar tanpa menyimpan?";

}  // namespace

TEST(Hardening, ALogThatCannotBeWrittenIsReportedOncePerShowingAndTheGamePlaysOn) {
  TGameFolder folder;
  std::filesystem::create_directory(folder.File("LOG.txt"));
  const auto run = folder.Run(
      "type budi\nkey Enter\nkey Enter\nframes 3\nkey Right\nframes 3\nstate\nkey Esc\n"
      "key Enter\nframes 3\nstate\nkey Esc\nclose MainF\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(run.Boxes, std::vector<std::string>(2, "Cannot create file LOG.txt"));
  ASSERT_EQ(run.States.size(), 3u);
  for (int showing : {0, 1}) {
    const auto& state = run.States[static_cast<std::size_t>(showing)];
    EXPECT_TRUE(state["windows"]["GameF"]["visible"].AsBool()) << showing;
    EXPECT_FALSE(state["windows"]["WaitF"]["visible"].AsBool()) << showing;
  }
  EXPECT_TRUE(run.States[2]["ended"].AsBool());
  EXPECT_EQ(folder.Read("KIDKB.DAT").size(), 44u) << "the roster is saved";
}

TEST(Hardening, ARosterThatCannotBeWrittenLetsTheChildChooseToQuitWithoutSaving) {
  TGameFolder folder;
  // A folder in the roster file's place: it is neither read nor replaced.
  std::filesystem::create_directory(folder.File("KIDKB.DAT"));
  const auto run = folder.Run("type budi\nkey Enter\nanswer no\nclose MainF\nstate\nanswer yes\nclose MainF\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(run.Boxes, (std::vector<std::string>{"Cannot create file KIDKB.DAT", kQuitUnsaved,
                                                 "Cannot create file KIDKB.DAT", kQuitUnsaved}));
  ASSERT_EQ(run.States.size(), 2u);
  EXPECT_FALSE(run.States[0]["ended"].AsBool()) << "No keeps the window";
  EXPECT_TRUE(run.States[0]["windows"]["MainF"]["visible"].AsBool());
  EXPECT_EQ(run.States[0]["roster"]["players"][0]["Name"].AsString(), "BUDI");
  EXPECT_TRUE(run.States[1]["ended"].AsBool());
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("KIDKB.DAT")));
}

TEST(Hardening, ADamagedRosterIsKeptBesideTheNewOneAndTheBoxNamesTheCopy) {
  TGameFolder folder;
  auto damaged = e2e::RosterBytes({{"ANI", 12, 6, 1, 0x808000}, {"EKO", 3, 1, 0, 0x0000FF}}, 0);
  damaged[0] = 0xFF, damaged[1] = 0xFF, damaged[2] = 0xFF, damaged[3] = 0xFF;  // a count of -1
  folder.Write("KIDKB.DAT", damaged);
  const auto run = folder.Run("type budi\nkey Enter\nstate\nclose MainF\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(run.Boxes, std::vector<std::string>{"Berkas nilai KIDKB.DAT rusak atau tidak dapat dibaca. "
                                                "Berkas lama disimpan sebagai KIDKB.DAT.bak1."});
  EXPECT_EQ(run.States.at(0)["roster"]["players"].Size(), 3u) << "every whole record is loaded";
  EXPECT_EQ(folder.Read("KIDKB.DAT.bak1"), damaged);
  EXPECT_EQ(folder.Read("KIDKB.DAT").size(), 8u + 3 * 36);
}

TEST(Hardening, ANamedPipeInPlaceOfAFileIsRefusedWithoutWaiting) {
  const struct {
    const char* file;
    const char* script;
    std::vector<std::string> boxes;
  } cases[] = {
      {"SongList.txt", "state\n", {"Cannot open file SongList.txt"}},
      {"BedRoom.jpg", "type budi\nkey Enter\nclose MainF\nstate\n", {"Cannot open file BedRoom.jpg"}},
      {"KIDKB.DAT", "type budi\nkey Enter\nanswer yes\nclose MainF\nstate\n",
       {"Cannot open file KIDKB.DAT", "Cannot create file KIDKB.DAT", kQuitUnsaved}},
      {"Kid.VKT", "type budi\nkey Enter\nkey Enter\nframes 2\nclose MainF\nstate\n", {"Cannot open file Kid.VKT"}},
      {"LOG.txt", "type budi\nkey Enter\nkey Enter\nframes 2\nkey Esc\nclose MainF\nstate\n",
       {"Cannot create file LOG.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TGameFolder folder;
    folder.Remove(c.file);
    ASSERT_EQ(::mkfifo(folder.File(c.file).c_str(), 0644), 0);
    const auto run = folder.Run(c.script);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Boxes, c.boxes);
    EXPECT_TRUE(run.States.at(0)["ended"].AsBool());
    EXPECT_TRUE(std::filesystem::is_fifo(folder.File(c.file)));
  }
}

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
