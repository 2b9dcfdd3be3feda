#pragma once
// Fireworks of the right-answer screen: a burst of particles that start at one
// point, fly out with random speeds that decay, drift downward faster and
// faster and vanish after a random number of steps. Each particle is one
// pixel on the canvas.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Types.h"

class TCanvas;

// The colours a firework is drawn in, chosen with equal chance: red, aqua,
// lime, yellow, white.
extern const std::array<TColor, 5> kFireworkColors;

class TFirePoint {
 public:
  // A particle at (x, y): draws its life (0 to 29 steps), then a speed scale
  // from a random angle's sine times power, then its direction; a horizontal
  // speed of 0 is replaced by -1, 0 or 1 at random.
  TFirePoint(std::int32_t x, std::int32_t y, std::int32_t power);

  // Moves one step: speeds added, the drift rounded half to even, speeds
  // reduced by a fifth (truncated), the drift grown by 0.625. False, with
  // nothing changed, once the particle has no life left.
  bool Step();

  // Sine of an angle in 4096ths of a turn, scaled to -4095 .. 4095; the angle
  // is taken modulo 4096.
  static std::int32_t Sin(std::int32_t angle);
  static std::int32_t Cos(std::int32_t angle);

  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t Power = 0;
  std::int32_t Life = 0;
  std::int32_t VX = 0;
  std::int32_t VY = 0;
  double Fall = 0.0;
};

class TFireWork {
 public:
  // count particles at (x, y), at least one.
  TFireWork(std::int32_t x, std::int32_t y, std::int32_t count, std::int32_t power,
            std::uint8_t delay, TColor color);
  ~TFireWork();
  TFireWork(const TFireWork&) = delete;
  TFireWork& operator=(const TFireWork&) = delete;

  // Visits the particles in order: while SkipCount is below Delay a visit only
  // counts, otherwise the particle steps. Every visited particle's pixel is
  // set, a last time for one that is spent, which is then removed. Returns
  // how many particles are left.
  int Paint(TCanvas& canvas);

  // The live particles in creation order; owned.
  std::vector<std::unique_ptr<TFirePoint>> Particles;
  std::uint8_t Delay = 0;
  std::uint8_t SkipCount = 0;  // carries over from one Paint to the next
  TColor Color = 0;
};
