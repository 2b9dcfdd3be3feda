#pragma once
// Media files made by the tests, and the disk audio driver's output file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A mono 16-bit 44.1 kHz WAV file holding a sine tone.
void WriteToneWav(const std::filesystem::path& path, double seconds, double frequency = 440.0);
// A one-track MIDI file of a single piano note of half a second.
void WriteOneNoteMidi(const std::filesystem::path& path);
// An OGG file of a sine tone, encoded with oggenc; false when that fails.
bool WriteToneOgg(const std::filesystem::path& path, double seconds);

// Routes SDL's audio to a raw file in a fresh temporary folder; must run
// before the mixer opens its output.
class TDiskAudio {
 public:
  TDiskAudio();
  ~TDiskAudio();
  const std::filesystem::path& Folder() const { return FFolder; }
  // Bytes written so far.
  std::uintmax_t Size() const;
  // The 16-bit samples written from byte offset on.
  std::vector<std::int16_t> SamplesFrom(std::uintmax_t offset) const;

 private:
  std::filesystem::path FFolder;
  std::filesystem::path FOutput;
};

int PeakOf(const std::vector<std::int16_t>& samples);
