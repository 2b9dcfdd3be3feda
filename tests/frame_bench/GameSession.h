#pragma once
// The whole program on the headless backend, run in a scratch copy of the
// game's data folder, brought to its game window; the benchmarks then run
// inside the program's message loop, with every window and object alive.
#include <filesystem>
#include <functional>
#include <string>

// A copy of a data folder that the program may write to (its roster and log);
// removed again at the end.
class TScratchFolder {
 public:
  explicit TScratchFolder(const std::filesystem::path& source);
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return Dir; }

 private:
  std::filesystem::path Dir;
};

// The data folder: NUMBRINA_GAME_DIR from the environment, or the build's.
std::filesystem::path GameDataFolder();

// Starts the program in the current folder, enters a player's name, opens
// the game window and, once its first frame is presented, calls atGame. The
// program stops when atGame returns. Returns an error text, empty when the
// game window was reached.
std::string RunAtGameWindow(const std::function<void()>& atGame);
