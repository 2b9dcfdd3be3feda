#pragma once
// A contact sheet of the built data for people to look at: the panorama as one
// strip with the doors' child positions marked, every picture, every bundle
// frame in order and the name-entry pictures. Never part of the game folder.
#include <filesystem>

namespace assetgen {

void WriteContactSheet(const std::filesystem::path& game, const std::filesystem::path& loginf,
                       const std::filesystem::path& png);

// Small PNG pictures of the data for the README (docs/): the panorama strip
// with the child at each door, the quiz pictures, the walking frames and the
// rewards, all at reduced size.
void WriteReadmePictures(const std::filesystem::path& game, const std::filesystem::path& docs);

}  // namespace assetgen
