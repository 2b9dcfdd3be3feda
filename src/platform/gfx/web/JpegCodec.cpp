// JPEG through stb_image (the web build has no libjpeg). Errors carry the
// same "JPEG error #n" texts as the native codec, with the numbers libjpeg
// gives the same faults. stb_image pads data that ends early with zeros;
// a picture cut short is found by its missing end-of-image marker instead,
// so it is reported, not shown half grey.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <memory>

#include "JpegCodec.h"
#include "StbImageIo.h"
#include "SysUtils.h"

namespace {

// Largest picture accepted, in pixels (4096 x 4096).
constexpr long long kJpegMaxPixels = 1LL << 24;
// Largest side the format allows.
constexpr int kJpegMaxDimension = 65500;

// libjpeg's numbers for the faults told apart here.
constexpr int kInputEmpty = 42;     // JERR_INPUT_EMPTY
constexpr int kNotAJpeg = 53;       // JERR_NO_SOI
constexpr int kDataCutShort = 120;  // JWRN_JPEG_EOF
constexpr int kBadData = 68;        // JERR_UNKNOWN_MARKER and other damaged data

[[noreturn]] void Fail(int code) { throw EInvalidGraphic("JPEG error #" + IntToStr(code)); }

bool StartsLikeJpeg(const std::uint8_t* data, std::size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// Whether an end-of-image marker follows the first start of scan. Inside the
// compressed data a 0xFF byte is always followed by 0x00 or a restart marker.
bool EndsAfterItsScan(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t sos[] = {0xFF, 0xDA};
  const std::uint8_t eoi[] = {0xFF, 0xD9};
  const std::uint8_t* end = data + size;
  const std::uint8_t* scan = std::search(data, end, sos, sos + 2);
  return scan != end && std::search(scan, end, eoi, eoi + 2) != end;
}

}  // namespace

TPixelImage DecodeJpeg(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size == 0) Fail(kInputEmpty);
  if (!StartsLikeJpeg(data, size)) Fail(kNotAJpeg);
  if (size > 0x7FFFFFFF) Fail(kBadData);
  const int length = static_cast<int>(size);
  int width = 0, height = 0, components = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &components)) Fail(kDataCutShort);
  if (static_cast<long long>(width) * height > kJpegMaxPixels) throw EInvalidGraphic("JPEG image is too large");
  if (!EndsAfterItsScan(data, size)) Fail(kDataCutShort);
  std::unique_ptr<stbi_uc, TStbFree> rgb(stbi_load_from_memory(data, length, &width, &height, &components, 3));
  if (!rgb) Fail(kBadData);
  TPixelImage image(width, height);
  const stbi_uc* p = rgb.get();
  for (std::uint32_t& pixel : image.Pixels) {
    pixel = (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    p += 3;
  }
  return image;
}

std::vector<std::uint8_t> EncodeJpeg(const TPixelImage& image, int quality) {
  if (image.Width <= 0 || image.Height <= 0 || image.Width > kJpegMaxDimension || image.Height > kJpegMaxDimension) {
    throw EInvalidGraphic("Invalid image size");
  }
  const std::vector<std::uint8_t> rgb = PackRgb(image);
  std::vector<std::uint8_t> bytes;
  if (!stbi_write_jpg_to_func(AppendToBytes, &bytes, image.Width, image.Height, 3, rgb.data(), std::clamp(quality, 1, 100))) {
    throw EInvalidGraphic("JPEG image cannot be written");
  }
  return bytes;
}
