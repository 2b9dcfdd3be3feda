/*
 * Turns a text description into 16-bit samples, line by line in the order written. Each tone is a
 * wave shaped by a volume envelope, rests append zeros, and a malformed line stops the synthesis
 * with its number in the error.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "CairoRaster.h"
#include "CommandLines.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Phase counts whole cycles, and only its fraction matters. Any unlisted kind yields noise, so
// names must be checked beforehand.
double Wave(const std::string& kind, double phase, std::minstd_rand& noise) {
  const double f = phase - std::floor(phase);
  if (kind == "sine") return std::sin(2 * kPi * f);
  if (kind == "square") return f < 0.5 ? 0.6 : -0.6;
  if (kind == "triangle") return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
  return std::uniform_real_distribution<double>(-1, 1)(noise);
}

}  // namespace

PcmSound SynthesiseEffect(const std::string& description) {
  PcmSound sound;
  sound.Rate = kEffectRate;
  std::vector<std::int16_t>& samples = sound.Samples;
  // The fixed seed makes noise repeatable between runs; one generator serves all lines, so
  // successive noise tones differ.
  std::minstd_rand noise(7);
  ForEachCommandLine(description, [&](int number, const std::string& command, std::istringstream& in) {
    const std::string where = "line " + std::to_string(number) + ": ";
    if (command == "rest") {
      double seconds = 0;
      if (!(in >> seconds) || seconds < 0 || seconds > 5) throw ToolError(where + "rest SECONDS expected");
      samples.resize(samples.size() + static_cast<std::size_t>(seconds * kEffectRate), 0);
    } else if (command == "tone") {
      std::string wave;
      double from = 0, to = 0, seconds = 0, volume = 0;
      if (!(in >> wave >> from >> to >> seconds >> volume) ||
          (wave != "sine" && wave != "square" && wave != "triangle" && wave != "noise") ||
          from <= 0 || to <= 0 || seconds <= 0 || seconds > 5 || volume < 0 || volume > 1)
        throw ToolError(where + "tone WAVE FROM TO SECONDS VOLUME expected");
      const auto count = static_cast<std::size_t>(seconds * kEffectRate);
      // The rise lasts 110.25 samples, or a quarter of a shorter tone: 200 samples give 50.
      const double attack = std::min(0.005 * kEffectRate, count / 4.0);
      double phase = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / count;
        const double hz = from * std::pow(to / from, t);  // even glide in pitch
        // Accumulating phase keeps the wave continuous while the pitch changes.
        phase += hz / kEffectRate;
        const double envelope = std::min(1.0, i / attack) * std::pow(1.0 - t, 1.5);
        const double v = Wave(wave, phase, noise) * envelope * volume;
        // Scaling to 32000 stays within the 16-bit limit of 32767.
        samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000)));
      }
    } else {
      throw ToolError(where + "unknown command \"" + command + "\"");
    }
  });
  // Reached also when every duration rounds down to zero samples.
  if (samples.empty()) throw ToolError("the effect makes no sound");
  return sound;
}

}  // namespace assetgen
