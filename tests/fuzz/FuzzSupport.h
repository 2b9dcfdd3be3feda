#pragma once
// Pieces the file-reading fuzz targets share: a failed check aborts (libFuzzer
// then keeps the input), and the files are written into a scratch folder that
// the target works in.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline void Check(bool condition) {
  if (!condition) std::abort();
}

// Makes a fresh folder for this process, works in it and removes it at exit.
inline void EnterScratchFolder(const char* tag) {
  static std::filesystem::path folder;
  folder = std::filesystem::temp_directory_path() /
           ("numbrina_fuzz_" + std::string(tag) + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(folder, ignored);
  });
}

inline void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  Check(f != nullptr);
  Check(size == 0 || std::fwrite(data, 1, size, f) == size);
  Check(std::fclose(f) == 0);
}

}  // namespace fuzz
