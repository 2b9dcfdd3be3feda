// Start-up and the opening of the game window on a real display (the bench
// script runs this under Xvfb). Every run is a new process, so nothing is
// warm from an earlier run: the benchmark starts this program again as a
// child in a scratch copy of the game's data, and the child, playing the
// person at the keyboard, prints the moments it saw on the steady clock.
//   start-up: from starting the process to the name entry on the screen;
//   opening:  from Enter on the main screen to the game window's first frame;
//   standing: the share of a core the program takes while the child stands
//             at the first door, the bubble up, for five seconds;
//   walking:  the program's processor time for one walk-mode frame on the
//             display, a step every frame: the path the real program takes,
//             presentation included (the frame benchmark's walk frame is
//             headless).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DDrawDisplay.h"
#include "Dialogs.h"
#include "GameSession.h"
#include "Numbrina.h"
#include "ScriptedBackend.h"
#include "SdlBackend.h"
#include "SysUtils.h"

extern char** environ;

namespace {

// The least time of the repetitions: the run least disturbed by the rest of
// the machine.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

using TClock = TScriptedBackend::TClock;
constexpr const char* kChildFlag = "--window-child";

std::int64_t Nanoseconds(TClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// The child: runs the program on the real display until the goal is seen and
// prints the wall-clock and processor moments of the name entry shown, Enter
// on the main screen and the game window shown.
int RunChild(const std::string& goal) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  try {
    const std::unique_ptr<TBackend> sdl = CreateSdlBackend();
    const TPoint desktop = sdl->DesktopSize();
    TDDrawDisplay::Instance().SetDesktopSize(desktop.X, desktop.Y);
    const auto aim = goal == "open"    ? TScriptedBackend::TGoal::GameWindow
                     : goal == "stand" ? TScriptedBackend::TGoal::StandStill
                     : goal == "walk"  ? TScriptedBackend::TGoal::Walk
                                       : TScriptedBackend::TGoal::NameEntry;
    TScriptedBackend backend(*sdl, aim);
    {
      TNumbrinaProgram program(backend, [&backend](TApplication& app) {
        app.OnMessageBox = [&backend](TMessageForm& box) { backend.BoxAppeared(box.Text()); };
      });
      program.Run();
    }
    if (!backend.BoxText.empty()) {
      std::cerr << "window_bench: a box came up: " << backend.BoxText << '\n';
      return 1;
    }
    for (const auto& moment : {backend.NameEntryShown, backend.EnterOnMainScreen, backend.GameWindowShown,
                               backend.StandingFrom, backend.StandingUntil})
      std::cout << (moment.Reached() ? Nanoseconds(moment.Wall) : 0) << ' ' << moment.Processor << ' ';
    std::cout << std::endl;
  } catch (const Exception& error) {
    std::cerr << "window_bench: " << error.Message() << '\n';
    return 1;
  }
  return 0;
}

// Nanoseconds on the steady clock, and of the child's processor time.
struct TChildTimes {
  std::int64_t Started = 0;
  std::int64_t NameEntry = 0, Enter = 0, GameWindow = 0;
  std::int64_t NameEntryProcessor = 0, EnterProcessor = 0, GameWindowProcessor = 0;
  std::int64_t StandingFrom = 0, StandingUntil = 0;
  std::int64_t StandingFromProcessor = 0, StandingUntilProcessor = 0;
};

std::string Self;
std::filesystem::path Folder;

// Starts a child in the data folder and reads its moments; nothing when it
// failed (its error went to standard error).
std::optional<TChildTimes> StartChild(const std::string& goal) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, Folder.c_str());
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = {Self, kChildFlag, goal};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  TChildTimes times;
  times.Started = Nanoseconds(TClock::now());
  pid_t pid = 0;
  const int error = posix_spawn(&pid, Self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  if (error == 0) {
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  if (error != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  std::istringstream line(text);
  if (!(line >> times.NameEntry >> times.NameEntryProcessor >> times.Enter >> times.EnterProcessor >>
        times.GameWindow >> times.GameWindowProcessor >> times.StandingFrom >> times.StandingFromProcessor >>
        times.StandingUntil >> times.StandingUntilProcessor))
    return std::nullopt;
  return times;
}

// Besides the wall-clock time, the child's own processor time (the display
// server's work not counted), which other processes on the machine barely
// change.
void BM_StartUpToNameEntry(benchmark::State& state) {
  double processor = 0;
  for (auto _ : state) {
    const auto times = StartChild("start");
    if (!times || times->NameEntry == 0) {
      state.SkipWithError("the program did not show its name entry (is a display running?)");
      return;
    }
    state.SetIterationTime(static_cast<double>(times->NameEntry - times->Started) / 1e9);
    processor += static_cast<double>(times->NameEntryProcessor) / 1e6;
  }
  state.counters["processor_ms"] = benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUpToNameEntry)->ComputeStatistics("min", Least)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenGameWindow(benchmark::State& state) {
  double processor = 0;
  for (auto _ : state) {
    const auto times = StartChild("open");
    if (!times || times->GameWindow == 0) {
      state.SkipWithError("the game window did not open (is a display running?)");
      return;
    }
    state.SetIterationTime(static_cast<double>(times->GameWindow - times->Enter) / 1e9);
    processor += static_cast<double>(times->GameWindowProcessor - times->EnterProcessor) / 1e6;
  }
  state.counters["processor_ms"] = benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenGameWindow)->ComputeStatistics("min", Least)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The child's processor time over the wall-clock time of the stretch, in
// percent of one core; the iteration's time is the stretch itself.
void BM_StandingStillShare(benchmark::State& state) {
  double share = 0;
  for (auto _ : state) {
    const auto times = StartChild("stand");
    if (!times || times->StandingUntil == 0) {
      state.SkipWithError("the child did not stand at the door (is a display running?)");
      return;
    }
    const auto wall = static_cast<double>(times->StandingUntil - times->StandingFrom);
    state.SetIterationTime(wall / 1e9);
    share += 100.0 * static_cast<double>(times->StandingUntilProcessor - times->StandingFromProcessor) / wall;
  }
  state.counters["share_percent"] = benchmark::Counter(share, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StandingStillShare)->ComputeStatistics("min", Least)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Processor time per frame of a stretch of walking frames; the iteration's
// time is that.
void BM_WalkFrameOnDisplay(benchmark::State& state) {
  for (auto _ : state) {
    const auto times = StartChild("walk");
    if (!times || times->StandingUntil == 0) {
      state.SkipWithError("the child did not walk (is a display running?)");
      return;
    }
    const auto processor = static_cast<double>(times->StandingUntilProcessor - times->StandingFromProcessor);
    state.SetIterationTime(processor / 1e9 / TScriptedBackend::kWalkStretchFrames);
  }
}
BENCHMARK(BM_WalkFrameOnDisplay)->ComputeStatistics("min", Least)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kChildFlag) return RunChild(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    Self = std::filesystem::canonical("/proc/self/exe").string();
    const TScratchFolder folder(GameDataFolder());
    Folder = folder.Path();
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& error) {
    std::cerr << "window_bench: " << error.what() << '\n';
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
