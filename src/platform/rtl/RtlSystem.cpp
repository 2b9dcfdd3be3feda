/*
 * Keeps one seed and one replaceable clock for the program; an empty clock falls back to system
 * time.
 */
#include "RtlSystem.h"

#include <chrono>
#include <cmath>

namespace {
std::uint32_t Seed = 0;
TTimeOfDayClock Clock;

std::uint32_t SystemTimeOfDayMs() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto ms = duration_cast<milliseconds>(now).count();
  return static_cast<std::uint32_t>(ms % (24LL * 60 * 60 * 1000));
}
}  // namespace

std::uint32_t RandSeed() { return Seed; }
void SetRandSeed(std::uint32_t seed) { Seed = seed; }

std::uint32_t Random(std::uint32_t n) {
  Seed = Seed * 134775813u + 1u;
  // Scales the seed to the range: with n = 10, a seed of 2^31 gives 5.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Seed) * n) >> 32);
}

void SetTimeOfDayClock(TTimeOfDayClock clock) { Clock = std::move(clock); }

std::uint32_t TimeOfDayMs() { return Clock ? Clock() : SystemTimeOfDayMs(); }

void Randomize() { Seed = TimeOfDayMs(); }

// nearbyint follows the current rounding mode, which is to-even by default.
std::int64_t Round(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }
