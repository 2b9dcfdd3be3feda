/*
 * Turns a player into a fixed 36-byte record and back, adds to 32-bit counts without wrapping, and
 * gives a new player a random name colour. Reading and writing share the same offsets and
 * little-endian helpers, so a record means the same whatever the machine's byte order. Numbers
 * come back exactly as written; a name comes back cut to 16 bytes.
 */
#include "UKid.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "RtlSystem.h"

const std::array<std::uint32_t, 12> NameColors = {
    0x000000,  // black
    0x000080,  // maroon
    0x008000,  // green
    0x008080,  // olive
    0x800000,  // navy
    0x800080,  // purple
    0x808000,  // teal
    0x808080,  // grey
    0x0000FF,  // red
    0xFF0000,  // blue
    0xFF00FF,  // fuchsia
    0x00005A,  // dark red
};

namespace {

std::int32_t Le32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

void PutLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Byte 0 is the length and bytes 1 to 16 the name; 17 to 19 pad. Four 4-byte numbers from 20 end
// at 36, the record size.
constexpr std::size_t kScoreAt = 20, kCorrectAt = 24, kWrongAt = 28, kColorAt = 32;

}  // namespace

std::int32_t SaturatingAdd(std::int32_t value, std::int32_t amount) {
  // In 64 bits the sum cannot overflow: 2147483647 + 1 gives 2147483648, which the clamp brings
  // back to 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

TKid::TKid(std::string name) : Name(std::move(name)) {
  Randomize();
  // A player made only to be filled by ReadFrom draws a colour too; the record then replaces it.
  Color = NameColors[Random(NameColors.size())];
}

void TKid::ReadFrom(TStream& stream) {
  std::uint8_t record[kKidRecordSize];
  stream.ReadBuffer(record, sizeof record);
  // The byte can say up to 255. Unlimited, a length of 200 would read past the end of the record.
  const std::size_t length = std::min<std::size_t>(record[0], kKidNameMax);
  Name.assign(reinterpret_cast<const char*>(record + 1), length);
  Score = Le32(record + kScoreAt);
  Correct = Le32(record + kCorrectAt);
  Wrong = Le32(record + kWrongAt);
  Color = static_cast<std::uint32_t>(Le32(record + kColorAt));
}

void TKid::WriteTo(TStream& stream) const {
  // The zero fill makes equal players give equal bytes, which TKidList::Changed needs when it
  // compares contents.
  std::uint8_t record[kKidRecordSize] = {};
  const std::size_t length = std::min(Name.size(), kKidNameMax);
  record[0] = static_cast<std::uint8_t>(length);
  std::memcpy(record + 1, Name.data(), length);
  PutLe32(record + kScoreAt, static_cast<std::uint32_t>(Score));
  PutLe32(record + kCorrectAt, static_cast<std::uint32_t>(Correct));
  PutLe32(record + kWrongAt, static_cast<std::uint32_t>(Wrong));
  PutLe32(record + kColorAt, Color);
  stream.WriteBuffer(record, sizeof record);
}
