/*
 * Simulates bursts of one-pixel particles in whole-pixel arithmetic. Random numbers are drawn only
 * while a burst is built; after that each Paint visits the particles in turn, steps some, draws
 * them and drops the spent ones. The skip counter is shared by the whole burst, so which particles
 * move depends on the visiting order.
 */
#include "UFireWork.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Graphics.h"
#include "RtlSystem.h"

const std::array<TColor, 5> kFireworkColors = {RGB(255, 0, 0), RGB(0, 255, 255), RGB(0, 255, 0),
                                               RGB(255, 255, 0), RGB(255, 255, 255)};

namespace {

constexpr std::int32_t kSineSteps = 4096;
constexpr std::int32_t kQuarterTurn = kSineSteps / 4;

// 4096 x sine, truncated toward zero and kept within -4095 .. 4095.
const std::array<std::int32_t, kSineSteps>& SineTable() {
  static const std::array<std::int32_t, kSineSteps> table = [] {
    std::array<std::int32_t, kSineSteps> t{};
    for (std::int32_t i = 0; i < kSineSteps; ++i) {
      const double value = kSineSteps * std::sin(2.0 * std::numbers::pi * i / kSineSteps);
      t[static_cast<std::size_t>(i)] = std::clamp(static_cast<std::int32_t>(value), -4095, 4095);
    }
    return t;
  }();
  return table;
}

}  // namespace

std::int32_t TFirePoint::Sin(std::int32_t angle) {
  // The mask also wraps negative angles: -1 reads entry 4095.
  return SineTable()[static_cast<std::size_t>(angle & (kSineSteps - 1))];
}

std::int32_t TFirePoint::Cos(std::int32_t angle) { return Sin(angle + kQuarterTurn); }

TFirePoint::TFirePoint(std::int32_t x, std::int32_t y, std::int32_t power)
    : X(x), Y(y), Power(power) {
  Life = static_cast<std::int32_t>(Random(30));
  // The sine may be negative, which only turns the direction round. At power 128 the scale stays
  // within -274 to 274, so the fastest start is 4095 * 274 / 65280 = 17 pixels per step.
  const std::int32_t r = Sin(static_cast<std::int32_t>(Random(kSineSteps))) * Power / 1911;
  const std::int32_t a = static_cast<std::int32_t>(Random(kSineSteps));
  VX = Cos(a) * r / 65280;
  VY = Sin(a) * r / 65280;
  if (VX == 0) VX = static_cast<std::int32_t>(Random(3)) - 1;
}

bool TFirePoint::Step() {
  if (Life <= 0) return false;
  X += VX;
  Y += VY;
  Y += static_cast<std::int32_t>(Round(Fall));
  // Whole division drops the fraction: 17 becomes 14, 12, 10 and so on down to 4, where 4 / 5 is 0
  // and the speed stays.
  VX -= VX / 5;
  VY -= VY / 5;
  Fall += 0.625;
  --Life;
  return true;
}

TFireWork::TFireWork(std::int32_t x, std::int32_t y, std::int32_t count, std::int32_t power,
                     std::uint8_t delay, TColor color)
    : Delay(delay), Color(color) {
  const std::int32_t particles = std::max(count, 1);
  Particles.reserve(static_cast<std::size_t>(particles));
  for (std::int32_t i = 0; i < particles; ++i)
    Particles.push_back(std::make_unique<TFirePoint>(x, y, power));
}

TFireWork::~TFireWork() {
  for (auto& particle : Particles) particle.reset();
}

int TFireWork::Paint(TCanvas& canvas) {
  for (auto& particle : Particles) {
    if (!particle) continue;
    bool alive = true;
    if (SkipCount < Delay) {
      ++SkipCount;
    } else {
      SkipCount = 0;
      alive = particle->Step();
    }
    canvas.SetPixel(particle->X, particle->Y, Color);
    if (!alive) particle.reset();
  }
  // Erasing inside the loop would invalidate its iterators, so emptied slots are removed
  // afterwards.
  std::erase_if(Particles, [](const auto& particle) { return !particle; });
  return static_cast<int>(Particles.size());
}
