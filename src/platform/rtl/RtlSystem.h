#pragma once
// The run-time library's shared pseudo-random generator and its rounding rule.
// One generator serves the whole program; its state is the seed below.
#include <cstdint>
#include <functional>

// The generator's state. Readable and settable, so that runs can be replayed.
std::uint32_t RandSeed();
void SetRandSeed(std::uint32_t seed);

// A random integer from 0 to n - 1 (0 when n is 0):
// seed = seed * 134775813 + 1 (mod 2^32), result = high 32 bits of seed * n.
std::uint32_t Random(std::uint32_t n);

// Reseeds from the time of day (UTC) in milliseconds since midnight.
void Randomize();

// The clock that Randomize reads: milliseconds since midnight, UTC.
using TTimeOfDayClock = std::function<std::uint32_t()>;
// Replaces the clock (tests and the scripted driver fix it); an empty function
// restores the system clock.
void SetTimeOfDayClock(TTimeOfDayClock clock);
std::uint32_t TimeOfDayMs();

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 7.5 -> 8).
std::int64_t Round(double value);
