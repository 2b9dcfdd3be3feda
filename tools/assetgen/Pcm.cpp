/*
 * Converts 16-bit samples to and from the bytes of a WAV file, and trims, fades and levels them in
 * memory. EncodeWav and DecodeWav share the little-endian helpers PutLe and GetLe. Samples are
 * handled in frames, one value per channel, so Channels must not be zero when FinishSound divides
 * by it.
 */
#include "Pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "CairoRaster.h"

namespace assetgen {

namespace {

// Lowest byte first: 0x1234 in two bytes becomes 34 12. Bits above the requested bytes are
// dropped.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Does no bounds check; the caller must know that all the bytes from at onwards exist.
std::uint32_t GetLe(const std::vector<std::uint8_t>& in, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint32_t(in[at + i]) << (8 * i);
  return v;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const PcmSound& sound) {
  const auto dataBytes = static_cast<std::uint32_t>(sound.Samples.size() * 2);
  const auto frameBytes = static_cast<std::uint32_t>(sound.Channels * 2);
  std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
  // 36 is 4 bytes for "WAVE", 24 for the fmt chunk and 8 for the data chunk's header; the first 8
  // bytes of the file are not counted.
  PutLe(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, static_cast<std::uint32_t>(sound.Channels), 2);
  PutLe(out, static_cast<std::uint32_t>(sound.Rate), 4);
  PutLe(out, static_cast<std::uint32_t>(sound.Rate) * frameBytes, 4);
  PutLe(out, frameBytes, 2);
  PutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataBytes, 4);
  for (std::int16_t s : sound.Samples) PutLe(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

PcmSound DecodeWav(const std::vector<std::uint8_t>& bytes) {
  // Declared to return a PcmSound so that "return fail(...)" fits the function, though it throws
  // every time.
  auto fail = [](const std::string& why) -> PcmSound { throw ToolError("WAV file: " + why); };
  if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
      std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
    return fail("no RIFF WAVE header");
  PcmSound sound;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
    const std::size_t size = GetLe(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // The loop condition guarantees body <= bytes.size(), so this subtraction cannot wrap, whereas
    // adding a huge size to body might.
    if (size > bytes.size() - body) return fail("chunk " + id + " runs past the end");
    if (id == "fmt ") {
      // The size test comes first, so that the reads up to body + 16 stay inside the chunk.
      if (size < 16 || GetLe(bytes, body, 2) != 1 || GetLe(bytes, body + 14, 2) != 16)
        return fail("not 16-bit PCM");
      sound.Channels = static_cast<int>(GetLe(bytes, body + 2, 2));
      sound.Rate = static_cast<int>(GetLe(bytes, body + 4, 4));
      if (sound.Channels < 1 || sound.Channels > 8 || sound.Rate < 1000) return fail("odd format");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return fail("data before format");
      sound.Samples.resize(size / 2);
      for (std::size_t i = 0; i < sound.Samples.size(); ++i)
        sound.Samples[i] = static_cast<std::int16_t>(GetLe(bytes, body + 2 * i, 2));
      return sound;
    }
    // RIFF chunks are padded to an even length: one of 5 bytes is followed by a filler byte, so 6
    // are skipped.
    at = body + size + (size & 1);
  }
  return fail("no data chunk");
}

void FinishSound(PcmSound& sound, double seconds, double fade, double peak) {
  const auto frames = static_cast<std::size_t>(seconds * sound.Rate);
  if (sound.Samples.size() > frames * sound.Channels) sound.Samples.resize(frames * sound.Channels);
  const std::size_t total = sound.Samples.size() / sound.Channels;
  const auto fadeFrames = std::min(total, static_cast<std::size_t>(fade * sound.Rate));
  // Starting at 1 keeps pure silence from dividing by zero. The search runs after the cut, so a
  // loud spot in the removed tail does not hold the level down.
  int loudest = 1;
  for (std::int16_t s : sound.Samples) loudest = std::max(loudest, std::abs(int(s)));
  const double gain = peak * 32767.0 / loudest;
  for (std::size_t f = 0; f < total; ++f) {
    double g = gain;
    // With 100 frames and a fade of 10, frame 90 still has the full gain and frame 99 a tenth of
    // it.
    if (f + fadeFrames >= total && fadeFrames > 0) g *= double(total - f) / double(fadeFrames);
    for (int c = 0; c < sound.Channels; ++c) {
      auto& s = sound.Samples[f * sound.Channels + c];
      s = static_cast<std::int16_t>(std::clamp(std::lround(s * g), -32767L, 32767L));
    }
  }
}

}  // namespace assetgen
