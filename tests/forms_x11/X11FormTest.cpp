// Real windows through SDL on a private X server: a form appears where it
// should, in its colour, and the focus follows showing and hiding even with
// no window manager.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Forms.h"
#include "PngCodec.h"
#include "SdlBackend.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class X11FormTest : public ::testing::Test {
 protected:
  static pid_t Server;
  static int Display;

  // Starts Xvfb on a display number it chooses itself and tells through a
  // pipe (-displayfd), so that test programs run side by side never share one.
  static void SetUpTestSuite() {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    // -noreset: the server does not reset when its last client leaves, which
    // would refuse a connection made meanwhile (a second backend of a test).
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    while (!failed && poll(&ready, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (failed) return;
    if (number.empty()) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      return;
    }
    Server = pid;
    Display = std::stoi(number);
  }

  static void TearDownTestSuite() {
    if (Server > 0) {
      kill(Server, SIGTERM);
      waitpid(Server, nullptr, 0);
      Server = 0;
    }
  }

  void SetUp() override {
    if (Server <= 0) GTEST_SKIP() << "Xvfb is not available";
    if (std::system("command -v xwd >/dev/null 2>&1 && command -v convert >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "xwd or convert is not available";
    setenv("DISPLAY", (":" + std::to_string(Display)).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("NUMBRINA_SCALE", "2", 1);
  }

  // Lets the loop run until the condition holds (the X server answers
  // asynchronously), at most a few seconds.
  static bool RunUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 300; ++i) {
      Application->ProcessMessages();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  static TPixelImage ScreenShot() {
    fs::path file = fs::temp_directory_path() / ("numbrina-x11-" + std::to_string(getpid()) + ".png");
    std::string command = "xwd -root -silent | convert xwd:- png:" + file.string();
    EXPECT_EQ(std::system(command.c_str()), 0);
    TPixelImage shot = LoadPng(file.string());
    fs::remove(file);
    return shot;
  }
};

pid_t X11FormTest::Server = 0;
int X11FormTest::Display = 0;

TEST_F(X11FormTest, FormsAppearScaledWhereTheyBelongAndTheFocusComesBackAfterHiding) {
  auto backend = CreateSdlBackend();
  TApplication app(*backend);
  TForm main;
  main.SetClientSize(200, 100);
  main.SetColor(RGB(200, 30, 40));
  main.SetPosition(poScreenCenter);
  main.SetCaption("Tabel nilai");
  TForm wait;
  wait.SetBorderStyle(bsNone);
  wait.SetFormStyle(fsStayOnTop);
  wait.SetClientSize(60, 30);
  wait.SetColor(RGB(20, 180, 60));
  wait.SetPosition(poScreenCenter);

  // The desktop in game pixels is half the screen at scale 2.
  EXPECT_EQ(backend->DesktopSize(), (TPoint{640, 512}));
  main.Show();
  ASSERT_TRUE(RunUntil([&] { return main.Active(); })) << "the shown form never got the focus";
  wait.Show();
  ASSERT_TRUE(RunUntil([&] { return wait.Active() && !main.Active(); }));

  TPixelImage shot = ScreenShot();
  ASSERT_EQ(shot.Width, 1280);
  auto screenPixel = [&](const TForm& form, int x, int y) {
    return shot.At((form.ClientOrigin().X + x) * 2, (form.ClientOrigin().Y + y) * 2);
  };
  EXPECT_EQ(screenPixel(main, 10, 10), ColorToPixel(RGB(200, 30, 40)));
  EXPECT_EQ(screenPixel(main, 199, 99), ColorToPixel(RGB(200, 30, 40)));
  EXPECT_EQ(screenPixel(wait, 30, 15), ColorToPixel(RGB(20, 180, 60)));

  // Hiding the focused window leaves none focused on a bare X server: the
  // focus must be handed back so the next key is not lost.
  wait.Hide();
  EXPECT_TRUE(RunUntil([&] { return main.Active() && !wait.Active(); }));
}

// Both ways to the screen (the window's own surface, which the backend takes
// on a display without a GPU such as this one, and an OpenGL renderer asked
// for by name) put every client pixel on the screen as an exact square of
// the scale.
TEST_F(X11FormTest, EveryClientPixelReachesTheScreenAsASquareOfTheScale) {
  for (const char* renderer : {"", "opengl"}) {
    SCOPED_TRACE(*renderer ? renderer : "window surface");
    if (*renderer)
      setenv("SDL_RENDER_DRIVER", renderer, 1);
    else
      unsetenv("SDL_RENDER_DRIVER");
    auto backend = CreateSdlBackend();
    TApplication app(*backend);
    TForm form;
    form.SetBorderStyle(bsNone);
    form.SetClientSize(37, 23);
    form.SetPosition(poScreenCenter);
    form.Show();
    ASSERT_TRUE(RunUntil([&] { return form.Active(); }));
    // Neighbours differ in every channel: a pixel off by one shows.
    TPixelImage& client = form.ClientPixels();
    for (int y = 0; y < client.Height; ++y)
      for (int x = 0; x < client.Width; ++x)
        client.At(x, y) =
            static_cast<std::uint32_t>(((x * 37) & 0xFF) << 16 | ((y * 53) & 0xFF) << 8 | ((x + y) * 29 & 0xFF));
    const TPixelImage drawn = client;
    form.ClientPixelsChanged();

    // The X server draws asynchronously: look again until the window shows
    // the pixels (a few seconds at most), then report what is wrong.
    const TPoint origin = form.ClientOrigin();
    std::vector<std::string> wrong;
    for (int attempt = 0; attempt < 10; ++attempt) {
      int rounds = 0;
      RunUntil([&] { return ++rounds == 10; });
      const TPixelImage shot = ScreenShot();
      ASSERT_EQ(shot.Width, 1280);
      wrong.clear();
      for (int y = 0; y < drawn.Height * 2; ++y)
        for (int x = 0; x < drawn.Width * 2; ++x)
          if (shot.At(origin.X * 2 + x, origin.Y * 2 + y) != drawn.At(x / 2, y / 2) && wrong.size() < 3)
            wrong.push_back("screen pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") of the window is not client pixel (" + std::to_string(x / 2) + ", " +
                            std::to_string(y / 2) + ")");
      if (wrong.empty()) break;
    }
    for (const std::string& fault : wrong) ADD_FAILURE() << fault;
    form.Hide();
  }
  unsetenv("SDL_RENDER_DRIVER");
}

}  // namespace
