// Starting a piece must not stall a frame: opening and playing the game's
// music should take well under 10 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "AudioFixtures.h"
#include "MPlayer.h"

namespace {

// The media files, made once: a 30-second OGG and a one-note MIDI file.
struct TBenchFiles {
  TDiskAudio Folder;  // a fresh temporary folder; the output goes to its file
  std::string Ogg = (Folder.Folder() / "piece.ogg").string();
  std::string Midi = (Folder.Folder() / "piece.mid").string();
  bool Ready = false;
  TBenchFiles() {
    WriteOneNoteMidi(Midi);
    Ready = WriteToneOgg(Ogg, 30.0);
    // The output is opened once, before timing starts.
    TMediaPlayer warmUp;
    warmUp.FileName = Ogg;
    if (Ready) warmUp.Open();
  }
};

TBenchFiles& Files() {
  static TBenchFiles files;
  return files;
}

void OpenAndPlay(benchmark::State& state, const std::string& fileName) {
  if (!Files().Ready) {
    state.SkipWithError("oggenc could not make the OGG file");
    return;
  }
  TMediaPlayer player;
  player.FileName = fileName;
  for (auto _ : state) {
    player.Open();
    player.Notify = true;
    player.Play();
    state.PauseTiming();
    player.Close();
    DeliverPendingNotices();
    state.ResumeTiming();
  }
}

void BM_OpenAndPlayOgg30s(benchmark::State& state) { OpenAndPlay(state, Files().Ogg); }

// A door tune as the game ships it, from the build's game folder.
void BM_OpenAndPlayShippedDoorTune(benchmark::State& state) {
  const std::string tune = std::string(NUMBRINA_GAME_DIR) + "/Kucing.ogg";
  if (!std::filesystem::exists(tune)) {
    state.SkipWithError("the game's data has not been built");
    return;
  }
  OpenAndPlay(state, tune);
}
void BM_OpenAndPlayMidi(benchmark::State& state) { OpenAndPlay(state, Files().Midi); }

BENCHMARK(BM_OpenAndPlayOgg30s)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndPlayShippedDoorTune)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndPlayMidi)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
