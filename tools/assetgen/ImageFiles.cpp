/*
 * Moves pictures between files and pixel images. JPEG and BMP data pass through in-memory byte
 * buffers, with shared helpers doing most of the disk access, while PNG output goes through a
 * cairo surface. Failures to open or write a file surface as ToolError.
 */
#include "ImageFiles.h"

#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "BmpCodec.h"
#include "CairoRaster.h"
#include "Classes.h"
#include "JpegCodec.h"

namespace assetgen {

namespace {

// High enough that the scenes' cut edges show no block noise where they meet.
constexpr int kJpegQuality = 93;

}  // namespace

void WriteJpeg(const std::filesystem::path& file, const TPixelImage& image) {
  WriteBytes(file, EncodeJpeg(image, kJpegQuality));
}

TPixelImage ReadJpeg(const std::filesystem::path& file) {
  const auto bytes = ReadBytes(file);
  return DecodeJpeg(bytes.data(), bytes.size());
}

void WritePng(const std::filesystem::path& file, const TPixelImage& image) {
  Raster raster(image.Width, image.Height);
  cairo_surface_t* s = raster.Surface();
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.Height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    // The alpha byte is forced to 255, because the surface has an alpha channel and a zero there
    // would make the pixel transparent.
    for (int x = 0; x < image.Width; ++x) row[x] = 0xFF000000u | image.At(x, y);
  }
  cairo_surface_mark_dirty(s);
  if (cairo_surface_write_to_png(s, file.c_str()) != CAIRO_STATUS_SUCCESS)
    throw ToolError("cannot write " + file.string());
}

std::vector<std::uint8_t> EncodeBmp24(const TPixelImage& image) {
  TMemoryStream stream;
  WriteBmp24(stream, image);
  return stream.Data();
}

// Pictures lie back to back without a count, so reading continues until the bytes run out. An
// empty file gives an empty list.
std::vector<TPixelImage> ReadBundle(const std::filesystem::path& file) {
  TMemoryStream stream(ReadBytes(file));
  std::vector<TPixelImage> pictures;
  while (stream.Remaining() > 0) pictures.push_back(ReadBmp(stream));
  return pictures;
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after closing, so a failed open, a failed write and a failed final flush are all
  // caught here.
  if (!out) throw ToolError("cannot write " + file.string());
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ToolError("cannot open " + file.string());
  // Stream buffer iterators copy raw bytes and skip no whitespace.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace assetgen
