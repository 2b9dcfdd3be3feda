// Helpers shared by the stb-based picture codecs.
#include "StbImageIo.h"

std::vector<std::uint8_t> PackRgb(const TPixelImage& image) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(image.Pixels.size() * 3);
  for (std::uint32_t p : image.Pixels) {
    // The casts keep the low byte, so 0x00102030 yields 10, 20, 30 (hex) and the top byte is
    // dropped.
    rgb.push_back(static_cast<std::uint8_t>(p >> 16));
    rgb.push_back(static_cast<std::uint8_t>(p >> 8));
    rgb.push_back(static_cast<std::uint8_t>(p));
  }
  return rgb;
}

// stb_image_write may deliver its output in several chunks; appending keeps them in order.
void AppendToBytes(void* bytes, void* chunk, int count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(bytes);
  const auto* data = static_cast<const std::uint8_t*>(chunk);
  out->insert(out->end(), data, data + count);
}
