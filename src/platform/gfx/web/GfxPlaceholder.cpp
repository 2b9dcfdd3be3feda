// Placeholder of the web edition's pictures and text until their engines
// land: JPEG through stb_image, text measured roughly and drawn as nothing.
#include <cstring>
#include <string>

#include "FontEngine.h"
#include "JpegCodec.h"
#include "PngCodec.h"
#include "SysUtils.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

// Asks stb_image for three channels whatever the file holds, so the loop can step three bytes a
// pixel; channels only receives the file's own count. The buffer belongs to stb_image and is
// released once its bytes are copied.
TPixelImage DecodeJpeg(const std::uint8_t* data, std::size_t size) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* rgb = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 3);
  if (!rgb) throw EInvalidGraphic(std::string("JPEG error: ") + stbi_failure_reason());
  TPixelImage image(width, height);
  // Bytes 10, 20, 30 (hex) become the pixel 0x102030.
  for (std::size_t i = 0; i < image.Pixels.size(); ++i)
    image.Pixels[i] = (std::uint32_t{rgb[i * 3]} << 16) | (std::uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
  stbi_image_free(rgb);
  return image;
}

std::vector<std::uint8_t> EncodeJpeg(const TPixelImage&, int) { throw Exception("No JPEG encoder on the web"); }
void SavePng(const TPixelImage&, const std::string&) { throw Exception("No PNG encoder on the web"); }
TPixelImage LoadPng(const std::string&) { throw Exception("No PNG decoder on the web"); }

std::string FontFileFor(const std::string&, bool) { return {}; }
// Integer arithmetic, multiplied before dividing: size 10 gives 960 / 72 = 13, plus 3 makes 16.
int FontLineHeight(const TFontRequest& font) { return font.Size * 96 / 72 + 3; }
// Counts UTF-8 bytes, not characters, so a two-byte letter at size 9 measures 12 here and 6 in the
// overload that takes code points.
int FontTextWidth(const TFontRequest& font, const std::string& utf8) {
  return static_cast<int>(utf8.size()) * font.Size * 96 / 72 / 2;
}
int FontTextWidth(const TFontRequest& font, const std::u32string& text) {
  return static_cast<int>(text.size()) * font.Size * 96 / 72 / 2;
}
const TTextMask& FontRenderText(const TFontRequest& font, const std::string& utf8) {
  static TTextMask mask;
  // A fresh mask drops what the previous call left; only the cell size is set after it. The mask
  // is shared by the calls of this overload, so the next one changes what an earlier reference
  // shows.
  mask = TTextMask();
  mask.CellWidth = FontTextWidth(font, utf8);
  mask.CellHeight = FontLineHeight(font);
  return mask;
}
const TTextMask& FontRenderText(const TFontRequest& font, const std::u32string& text) {
  static TTextMask mask;
  mask = TTextMask();
  mask.CellWidth = FontTextWidth(font, text);
  mask.CellHeight = FontLineHeight(font);
  return mask;
}
