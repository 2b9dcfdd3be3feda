#pragma once
// The song list and every file it names: tunes and jingles written as note
// lists, turned into MIDI, rendered by FluidSynth and packed as Ogg Vorbis
// (quick for the game to open); effects synthesised as short WAV files.
#include <filesystem>
#include <string>

namespace assetgen {

struct MusicTools {
  std::filesystem::path Work;  // MIDI and WAV intermediates
  std::string FluidSynth;
  std::string OggEnc;
  std::string SoundFont;
};

// Line meanings of the game's song list, with the lengths they need.
struct SongRole {
  const char* What;
  const char* Extension;
  double MinSeconds, MaxSeconds;
};
const SongRole& RoleOfSongLine(int line);
constexpr int kSongLines = 11;

void WriteMusic(const std::filesystem::path& assets, const std::filesystem::path& game,
                const MusicTools& tools);

}  // namespace assetgen
