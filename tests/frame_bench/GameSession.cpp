/*
 * Sets up and drives a complete program run for the benchmarks. The caller makes the scratch copy
 * its current folder before calling RunAtGameWindow, which feeds scripted input one step at a time
 * through the backend's input source. When the steps are used up, that same callback runs the
 * caller's work, so it executes within program.Run while the program's objects exist.
 */
#include "GameSession.h"

#include <stdlib.h>

#include <deque>
#include <stdexcept>

#include "DDrawDisplay.h"
#include "HeadlessBackend.h"
#include "Numbrina.h"
#include "UGameF.h"
#include "UMainF.h"

#ifndef NUMBRINA_GAME_DIR
#define NUMBRINA_GAME_DIR "game"
#endif

TScratchFolder::TScratchFolder(const std::filesystem::path& source) {
  if (!std::filesystem::exists(source / "SongList.txt"))
    throw std::runtime_error("no game data in " + source.string() + " (build the numbrina_data target)");
  // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "numbrina-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  Dir = pattern;
  std::filesystem::copy(source, Dir, std::filesystem::copy_options::recursive);
}

TScratchFolder::~TScratchFolder() {
  // With an error code remove_all reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(Dir, ignored);
}

std::filesystem::path GameDataFolder() {
  // The environment wins over the folder compiled in.
  if (const char* folder = std::getenv("NUMBRINA_GAME_DIR")) return folder;
  return NUMBRINA_GAME_DIR;
}

std::string RunAtGameWindow(const std::function<void()>& atGame) {
  THeadlessBackend backend;
  TDDrawDisplay::Instance().SetDesktopSize(THeadlessBackend::DesktopWidth, THeadlessBackend::DesktopHeight);
  // The name entry takes a name and Enter; Enter on the main screen opens the
  // game window, whose first frame needs an idle cycle.
  std::deque<std::function<void()>> steps;
  for (char c : std::string("budi")) steps.push_back([&backend, c] { backend.PushChar(c); });
  steps.push_back([&backend] { backend.PushKeyStroke(VK_RETURN); });
  steps.push_back([&backend] { backend.PushKeyStroke(VK_RETURN); });
  steps.push_back([&backend] { backend.AllowIdleCycles(1); });
  bool reached = false;
  backend.SetInputSource([&](THeadlessBackend&) {
    if (!steps.empty()) {
      steps.front()();
      steps.pop_front();
      return true;
    }
    // Checked only after the last step; if the window is not ready by then, the run ends with
    // reached still false and the caller gets the error text.
    if (GameF && GameF->PresenterReady() && GameF->FramesRendered() > 0) {
      reached = true;
      atGame();
    }
    return false;
  });
  TNumbrinaProgram program(backend);
  program.Run();
  return reached ? std::string() : "the game window did not open";
}
