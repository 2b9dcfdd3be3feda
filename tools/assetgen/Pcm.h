#pragma once
// 16-bit PCM sound in memory and in WAV files, with the finishing touches the
// rendered music gets before it is packed: a fixed length and an even level.
#include <cstdint>
#include <vector>

namespace assetgen {

struct PcmSound {
  int Rate = 44100;
  int Channels = 1;
  std::vector<std::int16_t> Samples;  // interleaved by channel

  double Seconds() const { return double(Samples.size()) / Channels / Rate; }
};

std::vector<std::uint8_t> EncodeWav(const PcmSound& sound);
// Reads a PCM WAV file of 16-bit samples; throws ToolError on anything else.
PcmSound DecodeWav(const std::vector<std::uint8_t>& bytes);

// Cuts the sound to at most `seconds`, fading out over its last `fade`
// seconds, and scales it so that its loudest sample reaches `peak` (0 to 1).
void FinishSound(PcmSound& sound, double seconds, double fade, double peak);

}  // namespace assetgen
