#pragma once
// Builds BMP byte sequences field by field for tests, including malformed ones.
#include <cstdint>
#include <vector>

struct TBmpFixture {
  std::uint8_t Magic0 = 'B', Magic1 = 'M';
  std::uint32_t HeaderSize = 40;  // 12 writes a core header
  std::int32_t Width = 1;
  std::int32_t Height = 1;
  std::uint16_t Planes = 1;
  std::uint16_t BitCount = 24;
  std::uint32_t Compression = 0;
  std::uint32_t ImageSize = 0;
  std::uint32_t ColorsUsed = 0;
  // Red, green, blue masks: after a 40-byte header, or inside a header of 52 bytes or more.
  std::vector<std::uint32_t> Masks;
  std::vector<std::uint32_t> Palette;  // 0x00RRGGBB entries, written as the header wants them
  std::vector<std::uint8_t> PixelBytes;

  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> b;
    auto u8 = [&](std::uint32_t v) { b.push_back(static_cast<std::uint8_t>(v)); };
    auto u16 = [&](std::uint32_t v) { u8(v); u8(v >> 8); };
    auto u32 = [&](std::uint32_t v) { u16(v); u16(v >> 16); };
    u8(Magic0);
    u8(Magic1);
    for (int i = 0; i < 12; ++i) u8(0xEE);  // size, reserved, offset: never read
    u32(HeaderSize);
    if (HeaderSize == 12) {
      u16(static_cast<std::uint32_t>(Width));
      u16(static_cast<std::uint32_t>(Height));
      u16(Planes);
      u16(BitCount);
    } else {
      const std::size_t start = b.size() - 4;
      u32(static_cast<std::uint32_t>(Width));
      u32(static_cast<std::uint32_t>(Height));
      u16(Planes);
      u16(BitCount);
      u32(Compression);
      u32(ImageSize);
      u32(2835);
      u32(2835);
      u32(ColorsUsed);
      u32(0);
      if (HeaderSize >= 52)
        for (std::uint32_t m : Masks) u32(m);
      // Pad or cut to the announced size (a huge announced size is left unpadded).
      if (HeaderSize <= 4096) b.resize(start + HeaderSize, 0);
      if (HeaderSize == 40)
        for (std::uint32_t m : Masks) u32(m);
    }
    for (std::uint32_t c : Palette) {
      u8(c);
      u8(c >> 8);
      u8(c >> 16);
      if (HeaderSize != 12) u8(0x77);
    }
    b.insert(b.end(), PixelBytes.begin(), PixelBytes.end());
    return b;
  }
};
