#pragma once
// One player of the roster: name, score, right and wrong answers, and the
// colour in which the name is drawn.
#include <array>
#include <cstdint>
#include <string>

#include "Classes.h"

// Colours a new player's name is drawn in, as platform colour values 0x00BBGGRR.
extern const std::array<std::uint32_t, 12> NameColors;

// Bytes of one player record in the roster file.
constexpr std::size_t kKidRecordSize = 36;
// Longest name a record holds.
constexpr std::size_t kKidNameMax = 16;

// value + amount, held at the largest (or smallest) 32-bit value instead of
// overflowing: a score or count that has reached the end of its range stays
// there.
std::int32_t SaturatingAdd(std::int32_t value, std::int32_t amount);

class TKid {
 public:
  // A new player with no points. Reseeds the shared random generator from the
  // clock, then draws the colour from NameColors.
  explicit TKid(std::string name);

  // One 36-byte record at the stream's position: length byte, 16 name bytes,
  // 3 padding bytes, then Score, Correct, Wrong, Color. A length byte above 16
  // gives the 16 name bytes there are. Raises EReadError when the record is cut.
  void ReadFrom(TStream& stream);
  // Writes one record: a name beyond 16 characters is cut to its first 16
  // (this player keeps the full name); unused bytes are zeros.
  void WriteTo(TStream& stream) const;

  std::string Name;
  std::int32_t Score = 0;
  std::uint32_t Color = 0;  // 0x00BBGGRR
  std::int32_t Correct = 0;
  std::int32_t Wrong = 0;
};
