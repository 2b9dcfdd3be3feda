#pragma once
// The three pictures stored with the name-entry window (a cartoon child, an
// empty speech bubble, the developer's logo), written as BMP files and as a C++
// source that compiles them into the program:
//
//   LoginPictures.h:   const unsigned char* LoginPicture(const char* name, std::size_t& size);
//
// LoginPicture("Child.bmp" | "Bubble.bmp" | "DevLogo.bmp", size) gives the bytes
// of that BMP file and its size; any other name gives nullptr and size 0.
#include <filesystem>

namespace assetgen {

void WriteLoginPictures(const std::filesystem::path& assets, const std::filesystem::path& loginf,
                        const std::filesystem::path& generated);

}  // namespace assetgen
