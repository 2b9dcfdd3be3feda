#pragma once
// Helpers shared by the stb-based picture codecs.
#include <stb/stb_image.h>

#include <cstdint>
#include <vector>

#include "Types.h"

// Frees what stb_image allocated.
struct TStbFree {
  void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

// The image's pixels as R, G, B bytes, rows top-down.
std::vector<std::uint8_t> PackRgb(const TPixelImage& image);

// A stb_image_write output function appending to a std::vector<std::uint8_t>.
void AppendToBytes(void* bytes, void* chunk, int count);
