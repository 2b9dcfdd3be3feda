#pragma once
// The single pictures of the game, each drawn from one SVG file of
// assets/pictures at the size the game shows it.
#include <filesystem>

namespace assetgen {

void WritePictures(const std::filesystem::path& assets, const std::filesystem::path& game);

}  // namespace assetgen
