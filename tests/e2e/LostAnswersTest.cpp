// Answers that must reach the disk whatever else happens: a second game in
// the same folder, a reward tune missing after the score was counted.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "E2eSupport.h"

using e2e::TDriverSession;
using e2e::TGameFolder;

namespace {

const std::string kAlreadyPlaying =
    "Numbrina sudah berjalan di folder ini. Bermainlah di jendela Numbrina yang sudah terbuka.";

std::string Typed(std::int64_t number) {
  std::string script;
  for (char digit : std::to_string(number)) script += std::string("key ") + digit + "\n";
  return script + "key Enter\n";
}

std::size_t LinesOf(const std::vector<std::uint8_t>& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Holds the folder as a game holds it, in a child process ended by SIGKILL.
pid_t HoldFolderInChild(const std::filesystem::path& folder) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    if (::write(ready[1], "x", 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char c;
  ::close(ready[1]);
  const bool held = ::read(ready[0], &c, 1) == 1;
  ::close(ready[0]);
  return held ? child : -1;
}

}  // namespace

// Two accounts sharing a folder, or a second double click: the second game
// says so and ends, touching nothing; a game that has ended, however it
// ended, holds nothing.
TEST(LostAnswers, OneGameAtATimePlaysInAFolder) {
  enum class TFirst { Playing, Closed, Killed };
  const struct {
    const char* name;
    TFirst first;
    std::vector<std::string> boxes;
    bool secondPlays;
  } cases[] = {
      {"while the first plays", TFirst::Playing, {kAlreadyPlaying}, false},
      {"after the first was closed", TFirst::Closed, {}, true},
      {"after the first was killed", TFirst::Killed, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameFolder folder;
    const auto roster = e2e::RosterBytes({{"ANI", 12, 6, 1, 0x808000}}, 0);
    folder.Write("KIDKB.DAT", roster);
    std::unique_ptr<TDriverSession> first;
    if (c.first == TFirst::Killed) {
      const pid_t holder = HoldFolderInChild(folder.Path());
      ASSERT_GT(holder, 0);
      ::kill(holder, SIGKILL);
      ::waitpid(holder, nullptr, 0);
    } else {
      first = std::make_unique<TDriverSession>(folder);
      first->Send("type budi");
      first->State();
      if (c.first == TFirst::Closed) {
        first->Send("close LoginF");
        EXPECT_EQ(first->Finish(), 0);
      }
    }
    const auto second = folder.Run("type eko\nkey Enter\nstate\n");
    EXPECT_EQ(second.ExitCode, 0) << second.Errors;
    EXPECT_EQ(second.Boxes, c.boxes);
    ASSERT_EQ(second.States.size(), 1u);
    EXPECT_EQ(second.States[0]["ended"].AsBool(), !c.secondPlays);
    EXPECT_EQ(folder.Read("KIDKB.DAT").size(), c.secondPlays ? 8u + 2 * 36 : roster.size());
    if (c.first == TFirst::Playing) {
      first->Send("key Enter");
      EXPECT_EQ(first->State()["roster"]["players"].Size(), 2u) << "the first plays on";
      EXPECT_EQ(folder.Read("KIDKB.DAT").size(), 8u + 2 * 36);
    }
  }
}

// The song list's reward tunes: a list too short fails after a right answer
// was counted (its tune is line 9), before a wrong one was (line 10 comes
// first). What counted is saved and recorded; what did not, neither.
TEST(LostAnswers, AnAnswerThatCountedIsSavedAndRecordedWhateverFailsAfter) {
  const struct {
    const char* name;
    bool right;
    std::int64_t correct, wrong;
  } cases[] = {{"right", true, 1, 0}, {"wrong", false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameFolder folder;
    std::string songs;
    for (int line = 0; line < 9; ++line) songs += e2e::SongFiles[line] + std::string("\r\n");
    folder.Write("SongList.txt", songs);
    TDriverSession driver(folder);
    driver.Send("clock 43200000\ntype budi\nkey Enter\nkey Enter\nkey Right 75\nkey Enter\nframes 191\nkey 2\nframes 1");
    const std::int64_t expected = driver.State()["game"]["Quiz"]["Expected"].AsInt();
    driver.Send(Typed(c.right ? expected : expected + 1) + "frames 1");
    const TJsonValue state = driver.State();
    EXPECT_EQ(driver.Boxes(), std::vector<std::string>{"List index out of bounds (" + std::string(c.right ? "9" : "10") + ")"});
    EXPECT_EQ(state["roster"]["players"][0]["Correct"].AsInt(), c.correct);
    EXPECT_EQ(state["roster"]["players"][0]["Wrong"].AsInt(), c.wrong);
    const auto roster = folder.Read("KIDKB.DAT");
    ASSERT_EQ(roster.size(), 8u + 36);
    EXPECT_EQ(roster[8 + 24], c.correct) << "the count on disk";
    EXPECT_EQ(folder.Exists("RIWAYAT.CSV") ? LinesOf(folder.Read("RIWAYAT.CSV")) : 0u, c.right ? 2u : 0u)
        << "the header and the answer";
    driver.Send("close GameF\nframes 1\nclose MainF");
    driver.Finish();
  }
}
