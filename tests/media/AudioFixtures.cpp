/*
 * Makes small media files for tests and catches what SDL plays in a raw file. WriteToneOgg encodes
 * the output of WriteToneWav, so both formats carry the same tone. TDiskAudio sets the folder and
 * the SDL environment variables in its constructor, so it must exist before SDL opens its audio. A
 * test takes Size as a mark, lets sound play, reads SamplesFrom that mark and reduces the result
 * with PeakOf.
 */
#include "AudioFixtures.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

constexpr int kRate = 44100;

// Writes the low byte first, as WAV requires, whatever the host's byte order: 44100 is 0xAC44 and
// goes out in four bytes as 44 AC 00 00.
void PutLE(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void WriteToneWav(const std::filesystem::path& path, double seconds, double frequency) {
  const auto frames = static_cast<std::uint32_t>(seconds * kRate);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 36 further header bytes plus two per frame. A tone
  // of 0.25 s has 11025 frames, so 22086 is written here and 22050 before the samples.
  PutLE(out, 36 + frames * 2, 4);
  out.write("WAVEfmt ", 8);
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, 1, 2);  // mono
  PutLE(out, kRate, 4);
  PutLE(out, kRate * 2, 4);
  PutLE(out, 2, 2);
  PutLE(out, 16, 2);
  out.write("data", 4);
  PutLE(out, frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double value = 16000.0 * std::sin(2.0 * M_PI * frequency * i / kRate);
    PutLE(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
  }
}

void WriteOneNoteMidi(const std::filesystem::path& path) {
  const unsigned char bytes[] = {
      'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  // format 0, one track, 96 ticks a beat
      'M', 'T', 'r', 'k', 0, 0, 0, 15,                    // track of 15 bytes
      0x00, 0xC0, 0x00,                                   // piano
      0x00, 0x90, 0x3C, 0x64,                             // middle C on
      0x60, 0x80, 0x3C, 0x40,                             // off after one beat
      0x00, 0xFF, 0x2F, 0x00};                            // end of track
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

bool WriteToneOgg(const std::filesystem::path& path, double seconds) {
  // The source lies beside the target under a longer ending, tone.src.wav for tone.ogg, so it does
  // not overwrite a tone.wav there.
  const auto wav = std::filesystem::path(path).replace_extension(".src.wav");
  WriteToneWav(wav, seconds);
  const std::string command = "oggenc -Q -o '" + path.string() + "' '" + wav.string() + "'";
  const bool ok = std::system(command.c_str()) == 0;
  std::filesystem::remove(wav);
  return ok && std::filesystem::exists(path);
}

TDiskAudio::TDiskAudio()
    : FFolder(std::filesystem::temp_directory_path() / ("numbrina-media-" + std::to_string(getpid()))),
      FOutput(FFolder / "output.raw") {
  std::filesystem::create_directories(FFolder);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", FOutput.c_str(), 1);
}

TDiskAudio::~TDiskAudio() {
  std::error_code ignored;
  std::filesystem::remove_all(FFolder, ignored);
}

std::uintmax_t TDiskAudio::Size() const {
  // With an error code a file that is not there yet counts as 0 bytes instead of throwing.
  std::error_code error;
  const auto size = std::filesystem::file_size(FOutput, error);
  return error ? 0 : size;
}

std::vector<std::int16_t> TDiskAudio::SamplesFrom(std::uintmax_t offset) const {
  std::ifstream in(FOutput, std::ios::binary);
  // Clears the lowest bit so that reading starts on a whole sample: offset 4097 becomes 4096.
  in.seekg(static_cast<std::streamoff>(offset & ~std::uintmax_t{1}));
  std::vector<std::int16_t> samples;
  char pair[2];
  while (in.read(pair, 2))
    samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(pair[0]) |
                                                (static_cast<unsigned char>(pair[1]) << 8)));
  return samples;
}

int PeakOf(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  // Widened to int first, since the magnitude of -32768 does not fit 16 bits. No samples give 0.
  for (const auto s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}
