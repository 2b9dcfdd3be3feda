// PNG through stb (the web build has no libpng): stb_image_write writes,
// stb_image reads.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Classes.h"
#include "PngCodec.h"
#include "StbImageIo.h"
#include "SysUtils.h"

namespace {

// Largest picture read, in pixels.
constexpr unsigned long long kPngMaxPixels = 1ULL << 26;

}  // namespace

void SavePng(const TPixelImage& image, const std::string& fileName) {
  if (image.Width <= 0 || image.Height <= 0) throw EInvalidGraphic("Invalid image size");
  const std::vector<std::uint8_t> rgb = PackRgb(image);
  std::vector<std::uint8_t> bytes;
  // Encoded in memory before the file is opened, so a failed encoding leaves an existing file
  // untouched. The row stride is Width * 3 because PackRgb puts no padding between rows.
  if (!stbi_write_png_to_func(AppendToBytes, &bytes, image.Width, image.Height, 3, rgb.data(), image.Width * 3)) {
    throw EInvalidGraphic("PNG image cannot be written");
  }
  std::FILE* file = std::fopen(fileName.c_str(), "wb");
  if (file == nullptr) throw EFCreateError(fileName);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the test so that the file is closed even after a short write; its result
  // counts because buffered bytes may fail only when flushed.
  if (std::fclose(file) != 0 || !written) throw EFCreateError(fileName);
}

TPixelImage LoadPng(const std::string& fileName) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
  int width = 0, height = 0, components = 0;
  if (bytes.size() > 0x7FFFFFFF ||
      !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &components)) {
    throw EInvalidGraphic(std::string("PNG error: ") + stbi_failure_reason());
  }
  // Checked from the header, before the pixels are decoded. The cast widens the product past int;
  // 8192 x 8192 is exactly 1 << 26 and still passes.
  if (width <= 0 || height <= 0 || static_cast<unsigned long long>(width) * height > kPngMaxPixels) {
    throw EInvalidGraphic("Invalid image size");
  }
  std::unique_ptr<stbi_uc, TStbFree> rgba(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &components, 4));
  if (!rgba) throw EInvalidGraphic(std::string("PNG error: ") + stbi_failure_reason());
  // Alpha is laid over black.
  TPixelImage image(width, height);
  const stbi_uc* p = rgba.get();
  for (std::uint32_t& pixel : image.Pixels) {
    const unsigned a = p[3];
    // Adding 127 rounds to nearest: c = 200 with a = 128 gives 25727 / 255 = 100. With a = 255 the
    // colour stays unchanged, with a = 0 it becomes black.
    const auto over = [a](unsigned c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    pixel = (over(p[0]) << 16) | (over(p[1]) << 8) | over(p[2]);
    p += 4;
  }
  return image;
}
