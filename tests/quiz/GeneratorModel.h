#pragma once
// The run-time library's random generator, modelled apart from it, so that a
// test can tell which numbers the code under test must have drawn.
#include <cstdint>

struct TDraws {
  std::uint32_t Seed;
  std::uint32_t Below(std::uint32_t n) {
    Seed = Seed * 134775813u + 1u;
    return static_cast<std::uint32_t>((std::uint64_t{Seed} * n) >> 32);
  }
};
