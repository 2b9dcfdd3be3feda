// PNG through libpng's simplified interface.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "PngCodec.h"
#include "SysUtils.h"

namespace {

// Largest picture read, in pixels.
constexpr unsigned long long kPngMaxPixels = 1ULL << 26;

}  // namespace

// Flattens the pixels into tightly packed R, G, B bytes for libpng. The buffer is sized from Width
// and Height but filled from Pixels, so the two must agree.
void SavePng(const TPixelImage& image, const std::string& fileName) {
  if (image.Width <= 0 || image.Height <= 0) throw EInvalidGraphic("Invalid image size");
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.Width) * image.Height * 3);
  std::size_t i = 0;
  for (std::uint32_t p : image.Pixels) {
    // A pixel of 0x00102030 is stored as the bytes 10, 20, 30 (hex); its top byte is dropped.
    rgb[i++] = static_cast<std::uint8_t>(p >> 16);
    rgb[i++] = static_cast<std::uint8_t>(p >> 8);
    rgb[i++] = static_cast<std::uint8_t>(p);
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.Width);
  png.height = static_cast<png_uint_32>(image.Height);
  png.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that rows follow each other without padding.
  const bool ok = png_image_write_to_file(&png, fileName.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  if (!ok) throw EFCreateError(fileName);
}

TPixelImage LoadPng(const std::string& fileName) {
  // Probed first because libpng's begin call fails alike for a file it cannot open and for a
  // damaged one, and callers are promised different exceptions.
  if (std::FILE* probe = std::fopen(fileName.c_str(), "rb")) {
    std::fclose(probe);
  } else {
    throw EFOpenError(fileName);
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, fileName.c_str())) {
    const std::string message = png.message;
    png_image_free(&png);
    throw EInvalidGraphic("PNG error: " + message);
  }
  // Checked before the buffer is allocated, on the header's size alone. The product is taken in 64
  // bits; 8192 x 8192 is exactly the limit and still passes.
  if (png.width == 0 || png.height == 0 ||
      static_cast<unsigned long long>(png.width) * png.height > kPngMaxPixels) {
    png_image_free(&png);
    throw EInvalidGraphic("Invalid image size");
  }
  // Must precede PNG_IMAGE_SIZE, which works out the buffer from the format: three bytes per pixel
  // here.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  const png_color black{0, 0, 0};
  if (!png_image_finish_read(&png, &black, rgb.data(), 0, nullptr)) {
    const std::string message = png.message;
    png_image_free(&png);
    throw EInvalidGraphic("PNG error: " + message);
  }
  TPixelImage image(static_cast<int>(png.width), static_cast<int>(png.height));
  std::size_t i = 0;
  for (std::uint32_t& p : image.Pixels) {
    p = (static_cast<std::uint32_t>(rgb[i]) << 16) | (static_cast<std::uint32_t>(rgb[i + 1]) << 8) | rgb[i + 2];
    i += 3;
  }
  return image;
}
