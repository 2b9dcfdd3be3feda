#pragma once
// Picture files the tool writes (and reads back for the contact sheet), over
// the game's own codecs so that the tool writes what the game reads.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "Types.h"

namespace assetgen {

void WriteJpeg(const std::filesystem::path& file, const TPixelImage& image);
TPixelImage ReadJpeg(const std::filesystem::path& file);
void WritePng(const std::filesystem::path& file, const TPixelImage& image);
// One 24-bit BMP with a 40-byte header.
std::vector<std::uint8_t> EncodeBmp24(const TPixelImage& image);
// Every picture of a bundle file, in order.
std::vector<TPixelImage> ReadBundle(const std::filesystem::path& file);

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);

}  // namespace assetgen
