// The game on a real X display (no window manager): the main screen and the
// name entry open as windows of their own, where the desktop shows them, and
// the box the game draws gets the keyboard.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "E2eSupport.h"

extern char** environ;

namespace {

constexpr int DesktopWidth = 1280, DesktopHeight = 1024;

// A child process started here and ended by its id.
class TChild {
 public:
  TChild() = default;
  ~TChild() { Stop(); }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const char* folder,
             int keepFd, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (folder) posix_spawn_file_actions_addchdir_np(&actions, folder);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    (void)keepFd;
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Started as from a desktop, whatever this test ignores (a run in the
    // background ignores SIGINT).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGHUP, SIGTERM}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    Ended = false;
    Status = 0;
    const int error = posix_spawn(&Pid, args[0].c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) Pid = 0;
    return error == 0;
  }
  bool Running() {
    if (Pid <= 0 || Ended) return false;
    if (waitpid(Pid, &Status, WNOHANG) == 0) return true;
    Ended = true;
    return false;
  }
  // Waits up to the time given for the process to end by itself; true when it did.
  bool EndsWithin(std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (!Running()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return !Running();
  }
  // Sends a signal and waits up to five seconds for the process to end by
  // itself: its exit status, or -1 when it did not end so (then it is killed).
  int SignalAndWait(int signal) {
    if (Pid <= 0 || Ended) return -1;
    if (signal) kill(Pid, signal);
    if (!EndsWithin(std::chrono::seconds(5))) {
      Stop();
      return -1;
    }
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  }
  // How an ended process ended: its exit status, or 128 + the signal that ended it.
  int ExitStatus() const { return WIFSIGNALED(Status) ? 128 + WTERMSIG(Status) : WEXITSTATUS(Status); }
  void Stop() {
    if (Pid <= 0 || Ended) return;
    kill(Pid, SIGTERM);
    for (int i = 0; i < 50 && waitpid(Pid, nullptr, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (waitpid(Pid, nullptr, WNOHANG) == 0) {
      kill(Pid, SIGKILL);
      waitpid(Pid, nullptr, 0);
    }
    Ended = true;
  }

 private:
  pid_t Pid = 0;
  bool Ended = false;
  int Status = 0;
};

// This process's environment without the names given, plus the extra entries.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& x : extra) replaced |= x.substr(0, x.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Starts Xvfb on a display number of its own choosing, with further options;
// returns ":N", or "" on failure.
std::string StartXvfb(TChild& server, const std::string& log, const std::vector<std::string>& options) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  // -noreset: no reset when the last client leaves, which would refuse a
  // game started again meanwhile.
  std::vector<std::string> args{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-screen", "0",
                                std::to_string(DesktopWidth) + "x" + std::to_string(DesktopHeight) + "x24",
                                "-nolisten", "tcp"};
  args.insert(args.end(), options.begin(), options.end());
  const bool started = server.Start(args, Environment({}), nullptr, fds[1], log);
  close(fds[1]);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  while (started && poll(&ready, 1, 10000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  return number.empty() ? "" : ":" + number;
}

bool Near(std::uint32_t pixel, TColor color) {
  const std::uint32_t want = ColorToPixel(color);
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 8) return false;
  return true;
}

// Takes screenshots until the check passes (about ten seconds at most).
class TScreen {
 public:
  TScreen(std::string display, std::string file) : Display(std::move(display)), File(std::move(file)) {}
  template <class Check>
  bool WaitFor(TChild& game, Check check) {
    for (int attempt = 0; attempt < 40 && game.Running(); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      const std::string command = "xwd -root -silent -display " + Display + " | convert xwd:- '" + File + "' 2>/dev/null";
      if (std::system(command.c_str()) != 0) continue;
      Pixels = e2e::LoadShot(File);
      if (Pixels.Width == DesktopWidth && check(Pixels)) return true;
    }
    return false;
  }
  TPixelImage Pixels;

 private:
  std::string Display, File;
};

// A private Xvfb display, the game started on it in a game folder of its own,
// and xdotool to press its keys.
class RealDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    if (std::system("command -v xwd >/dev/null && command -v convert >/dev/null && command -v xdotool >/dev/null") != 0)
      GTEST_SKIP() << "xwd, convert or xdotool is missing";
    Display = StartXvfb(Server, Folder.File("xvfb.log").string(), ServerOptions());
    ASSERT_FALSE(Display.empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    Game.Stop();
    Server.Stop();
  }
  // The X server's options beyond the screen's size.
  virtual std::vector<std::string> ServerOptions() const { return {}; }
  // Starts the game; extra environment such as NUMBRINA_SCALE=1, and its command line.
  bool StartGame(std::vector<std::string> extra = {}, std::vector<std::string> options = {}) {
    extra.insert(extra.end(), {"DISPLAY=" + Display, "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"});
    options.insert(options.begin(), NUMBRINA_GAME);
    return Game.Start(options, Environment(extra), Folder.Path().c_str(), -1, Folder.File("game.log").string());
  }
  // At scale 1: the name entry (borderless, 314 x 353) and the main screen's
  // client area (400 x 300 inside its 408 x 328 frame), centred on the desktop.
  static constexpr int LoginLeft = (DesktopWidth - 314) / 2, LoginTop = (DesktopHeight - 353) / 2;
  static constexpr int MainLeft = (DesktopWidth - 408) / 2 + 4, MainTop = (DesktopHeight - 328) / 2 + 24;
  static constexpr int CentreX = DesktopWidth / 2, CentreY = DesktopHeight / 2;

  // Waits for the name entry of the test's own data at scale 1, types the
  // name and Enter, and waits for the main screen: true when it came.
  bool EnterName(TScreen& screen, const std::string& name) {
    const bool nameEntry = screen.WaitFor(Game, [&](const TPixelImage& s) {
      return Near(s.At(LoginLeft + 150, LoginTop + 260), e2e::LogoColor);
    });
    if (!nameEntry || Keys("type --delay 30 " + name) != 0 || Keys("key --delay 30 Return") != 0) return false;
    return screen.WaitFor(Game, [&](const TPixelImage& s) {
      return Near(s.At(MainLeft + 20, MainTop + 20), e2e::BedRoomColor) && Near(s.At(CentreX, CentreY), clWhite);
    });
  }

  // Runs xdotool with the arguments on the display; its exit status.
  int Keys(const std::string& what) const {
    const std::string command = "DISPLAY=" + Display + " xdotool " + what;
    return std::system(command.c_str());
  }

  e2e::TGameFolder Folder;
  TChild Server, Game;
  std::string Display;
};

}  // namespace

TEST_F(RealDisplay, TheGameOpensTheNameEntryAndThenTheMainScreenAsWindows) {
  ASSERT_TRUE(StartGame({"NUMBRINA_SCALE=1"}));
  TScreen screen(Display, Folder.File("screen.png").string());

  const bool nameEntry = screen.WaitFor(Game, [&](const TPixelImage& s) {
    return Near(s.At(LoginLeft + 150, LoginTop + 260), e2e::LogoColor) &&  // "Logo.jpg"
           Near(s.At(LoginLeft + 4, LoginTop + 190), clWhite) &&           // the white background
           s.At(LoginLeft, LoginTop + 190) == ColorToPixel(clBlack);       // the frame
  });
  ASSERT_TRUE(nameEntry) << "no name entry on " << Folder.File("screen.png");

  ASSERT_EQ(Keys("type --delay 30 budi"), 0);
  ASSERT_EQ(Keys("key --delay 30 Return"), 0);
  const bool mainScreen = screen.WaitFor(Game, [&](const TPixelImage& s) {
    return Near(s.At(MainLeft + 20, MainTop + 20), e2e::BedRoomColor) &&   // "BedRoom.jpg"
           Near(s.At(MainLeft + 150, MainTop + 223), e2e::BedRoomColor) &&  // where the name entry was
           Near(s.At(MainLeft + 200, MainTop + 150), clWhite);              // the score table
  });
  EXPECT_TRUE(mainScreen) << "no main screen on " << Folder.File("screen.png");
  EXPECT_TRUE(Game.Running()) << "the game ended early";
  Game.Stop();
  EXPECT_EQ(Folder.Read("KIDKB.DAT").size(), 44u) << "the new player, saved at once";
}

TEST_F(RealDisplay, EscOnTheMainScreenThenEnterInTheDrawnBoxEndsTheGameAndSaves) {
  ASSERT_TRUE(StartGame({"NUMBRINA_SCALE=1"}));
  TScreen screen(Display, Folder.File("screen.png").string());
  ASSERT_TRUE(EnterName(screen, "budi")) << "no name entry or main screen on " << Folder.File("screen.png");

  // The box's face at the desktop's centre.
  ASSERT_EQ(Keys("key Escape"), 0);
  ASSERT_TRUE(screen.WaitFor(Game, [&](const TPixelImage& s) { return Near(s.At(CentreX, CentreY), clBtnFace); }))
      << "no box on " << Folder.File("screen.png");
  ASSERT_EQ(Keys("key Return"), 0);
  for (int i = 0; i < 100 && Game.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(Game.Running()) << "Enter in the box did not end the game";
  Game.Stop();
  EXPECT_TRUE(Folder.Exists("KIDKB.DAT")) << "the roster was not saved";
}

// The game's own data with short door and answer tunes: the audio thread
// hands the main thread a notice every few steps, while windows and boxes come
// and go. The program's wake-ups must never reach a window that is being
// destroyed (a fatal X error that used to end the game, the session lost).
TEST_F(RealDisplay, NoticesFromTheAudioThreadWhileWindowsComeAndGoEndNothing) {
  if (std::system("command -v oggenc >/dev/null") != 0) GTEST_SKIP() << "oggenc is missing";
  for (const auto& file : std::filesystem::directory_iterator(NUMBRINA_GAME_DIR))
    std::filesystem::copy_file(file.path(), Folder.File(file.path().filename().string()),
                               std::filesystem::copy_options::overwrite_existing);
  // Lines 1 to 6 of the song list: the doors' tunes and the answers' tunes.
  Folder.Write("short.wav", e2e::ToneWav(0.15));
  const std::vector<std::uint8_t> list = Folder.Read("SongList.txt");
  std::istringstream songs(std::string(list.begin(), list.end()));
  std::string song;
  for (int line = 0; line <= 6 && std::getline(songs, song); ++line) {
    if (line == 0) continue;
    if (!song.empty() && song.back() == '\r') song.pop_back();
    const std::string encode = "oggenc -Q -o '" + Folder.File(song).string() + "' '" + Folder.File("short.wav").string() + "'";
    ASSERT_EQ(std::system(encode.c_str()), 0) << song;
  }
  ASSERT_TRUE(StartGame({"NUMBRINA_SCALE=1"}));
  TScreen screen(Display, Folder.File("screen.png").string());
  // The name entry's black frame; the main screen's score table at the centre, no box over it.
  const auto nameEntry = [&](const TPixelImage& s) { return s.At(LoginLeft, LoginTop + 190) == ColorToPixel(clBlack); };
  const auto mainScreen = [&](const TPixelImage& s) { return !nameEntry(s) && Near(s.At(CentreX, CentreY), clWhite); };
  ASSERT_TRUE(screen.WaitFor(Game, nameEntry)) << "no name entry on " << Folder.File("screen.png");
  ASSERT_EQ(Keys("type --delay 30 budi"), 0);
  ASSERT_EQ(Keys("key --delay 30 Return"), 0);
  ASSERT_TRUE(screen.WaitFor(Game, mainScreen)) << "no main screen on " << Folder.File("screen.png");

  // Into the game window, past the first door, back to the main screen and
  // twelve times the question whether to end, answered No (Esc) at once.
  // Into the game window past the first door, back to the main screen, and
  // twelve times the question whether to end the game, answered No (Esc).
  std::string round = "key Return sleep 1 key --delay 20 --repeat 41 Right key Escape sleep 0.6";
  for (int box = 0; box < 12; ++box) round += " key Escape sleep 0.1 key Escape sleep 0.1";
  for (int i = 0; i < 4 && Game.Running(); ++i) {
    ASSERT_EQ(Keys(round), 0);
    // A key that came before its window would leave a box open.
    if (!screen.WaitFor(Game, mainScreen) && Game.Running()) {
      ASSERT_EQ(Keys("key Escape"), 0);
    }
  }
  if (!Game.Running()) {
    const std::vector<std::uint8_t> log = Folder.Read("game.log");
    FAIL() << "the game ended in the loop, status " << Game.ExitStatus() << ": " << std::string(log.begin(), log.end());
  }
  // It still ends as ever: Esc, then Yes.
  ASSERT_TRUE(screen.WaitFor(Game, mainScreen));
  ASSERT_EQ(Keys("key Escape"), 0);
  ASSERT_TRUE(screen.WaitFor(Game, [&](const TPixelImage& s) { return Near(s.At(CentreX, CentreY), clBtnFace); }));
  ASSERT_EQ(Keys("key Return"), 0);
  ASSERT_TRUE(Game.EndsWithin(std::chrono::seconds(5)));
  EXPECT_EQ(Game.ExitStatus(), 0);
  EXPECT_TRUE(Folder.Exists("KIDKB.DAT")) << "the roster was not saved";
}

// The X server's classic grey weave on the root window, so that a black
// screen can only be the game's.
class FullScreenDisplay : public RealDisplay {
 protected:
  std::vector<std::string> ServerOptions() const override { return {"-retro"}; }
};

// Every pixel of the block of 8 x 8 at (x, y) is black.
bool BlackBlock(const TPixelImage& s, int x, int y) {
  for (int dy = 0; dy < 8; ++dy)
    for (int dx = 0; dx < 8; ++dx)
      if ((s.At(x + dx, y + dy) & 0xFFFFFF) != 0) return false;
  return true;
}

TEST_F(FullScreenDisplay, TheWindowsStayAtTheirPlaceOnABlackScreen) {
  ASSERT_TRUE(StartGame({}, {"--fullscreen"}));
  // The largest whole scale that fits (2), the desktop 640 x 512 filling the
  // screen: each window where that desktop would show it, twice its size.
  const int scale = 2, desktopWidth = DesktopWidth / scale, desktopHeight = DesktopHeight / scale;
  const int loginLeft = (desktopWidth - 314) / 2 * scale, loginTop = (desktopHeight - 353) / 2 * scale;
  const int mainLeft = ((desktopWidth - 408) / 2 + 4) * scale, mainTop = ((desktopHeight - 328) / 2 + 24) * scale;
  const auto blackAround = [](const TPixelImage& s) {
    for (auto [x, y] : {std::pair{0, 0}, {DesktopWidth - 8, 0}, {0, DesktopHeight - 8},
                        {DesktopWidth - 8, DesktopHeight - 8}, {100, DesktopHeight / 2}, {DesktopWidth / 2, 40}})
      if (!BlackBlock(s, x, y)) return false;
    return true;
  };
  TScreen screen(Display, Folder.File("screen.png").string());
  ASSERT_TRUE(screen.WaitFor(Game, [&](const TPixelImage& s) {
    return Near(s.At(loginLeft + 150 * scale, loginTop + 260 * scale), e2e::LogoColor) && blackAround(s);
  })) << "no name entry on a black screen on " << Folder.File("screen.png");

  ASSERT_EQ(Keys("type --delay 30 budi"), 0);
  ASSERT_EQ(Keys("key --delay 30 Return"), 0);
  EXPECT_TRUE(screen.WaitFor(Game, [&](const TPixelImage& s) {
    return Near(s.At(mainLeft + 20 * scale, mainTop + 20 * scale), e2e::BedRoomColor) &&
           Near(s.At(DesktopWidth / 2, DesktopHeight / 2), clWhite) && blackAround(s);
  })) << "no main screen on a black screen on " << Folder.File("screen.png");
}

// Logging out, a closed terminal, Ctrl+C or the display going away: the game
// saves as its close button does and ends. BUDI is chosen from the roster, a
// change that only a save on the way out writes (his index in the header).
TEST_F(RealDisplay, ASignalOrALostDisplaySavesTheRosterBeforeTheGameEnds) {
  const struct {
    const char* name;
    int signal;  // 0: the X server ends
  } cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"display lost", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!Server.Running()) {
      Display = StartXvfb(Server, Folder.File("xvfb.log").string(), ServerOptions());
      ASSERT_FALSE(Display.empty()) << "Xvfb did not start again";
    }
    Folder.Write("KIDKB.DAT", e2e::RosterBytes({{"ANI", 5, 5, 0, 0x808000}, {"BUDI", 3, 3, 0, 0x0000FF}}, 0));
    ASSERT_TRUE(StartGame({"NUMBRINA_SCALE=1"}));
    TScreen screen(Display, Folder.File("screen.png").string());
    ASSERT_TRUE(EnterName(screen, "budi")) << "no name entry or main screen on " << Folder.File("screen.png");
    ASSERT_EQ(Folder.Read("KIDKB.DAT")[4], 0) << "nothing saved yet";

    const int status = c.signal ? Game.SignalAndWait(c.signal) : (Server.Stop(), Game.SignalAndWait(0));
    EXPECT_NE(status, -1) << "the game did not end by itself";
    if (c.signal) {
      EXPECT_EQ(status, 0);
    }
    EXPECT_EQ(Folder.Read("KIDKB.DAT"),
              e2e::RosterBytes({{"ANI", 5, 5, 0, 0x808000}, {"BUDI", 3, 3, 0, 0x0000FF}}, 1));
  }
}

// The same at the name entry, before anyone has played: nothing has changed,
// so nothing is written; no empty roster where there was none, no rewrite of
// a sound one.
TEST_F(RealDisplay, ASignalAtTheNameEntryWritesNothingNobodyChanged) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> roster;  // empty: none
  } cases[] = {{"no roster", {}}, {"a roster", e2e::RosterBytes({{"ANI", 5, 5, 0, 0x808000}}, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder.Remove("KIDKB.DAT");
    struct stat before {};
    if (!c.roster.empty()) {
      Folder.Write("KIDKB.DAT", c.roster);
      ASSERT_EQ(stat(Folder.File("KIDKB.DAT").c_str(), &before), 0);
    }
    ASSERT_TRUE(StartGame({"NUMBRINA_SCALE=1"}));
    TScreen screen(Display, Folder.File("screen.png").string());
    ASSERT_TRUE(screen.WaitFor(Game, [&](const TPixelImage& s) {
      return Near(s.At(LoginLeft + 150, LoginTop + 260), e2e::LogoColor);
    })) << "no name entry on " << Folder.File("screen.png");
    EXPECT_EQ(Game.SignalAndWait(SIGTERM), 0);
    EXPECT_EQ(Folder.Exists("KIDKB.DAT"), !c.roster.empty());
    if (!c.roster.empty()) {
      struct stat after {};
      ASSERT_EQ(stat(Folder.File("KIDKB.DAT").c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino) << "not written again";
      EXPECT_EQ(Folder.Read("KIDKB.DAT"), c.roster);
    }
  }
}
