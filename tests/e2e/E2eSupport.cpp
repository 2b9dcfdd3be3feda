#include "E2eSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "BmpCodec.h"
#include "Classes.h"
#include "JpegCodec.h"
#include "PngCodec.h"

namespace e2e {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteJpeg(const std::filesystem::path& file, int width, int height, TColor color) {
  const auto bytes = EncodeJpeg(TPixelImage(width, height, ColorToPixel(color)), 95);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

std::vector<std::uint8_t> RosterBytes(const std::vector<TPlayerRecord>& players, std::int32_t current) {
  std::vector<std::uint8_t> out;
  Put32(out, static_cast<std::uint32_t>(players.size()));
  Put32(out, static_cast<std::uint32_t>(current));
  for (const auto& p : players) {
    out.push_back(static_cast<std::uint8_t>(p.Name.size()));
    for (std::size_t i = 0; i < 19; ++i) out.push_back(i < p.Name.size() ? static_cast<std::uint8_t>(p.Name[i]) : 0);
    Put32(out, static_cast<std::uint32_t>(p.Score));
    Put32(out, static_cast<std::uint32_t>(p.Correct));
    Put32(out, static_cast<std::uint32_t>(p.Wrong));
    Put32(out, p.Color);
  }
  return out;
}

TGameFolder::TGameFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "numbrina-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  Dir = pattern;
  std::string songs;
  for (const char* name : {"title.ogg", "door0.ogg", "door1.ogg", "door2.ogg", "door3.ogg", "right.ogg",
                           "wrong.ogg", "enter.wav", "choose.wav", "right.wav", "wrong.wav"})
    songs += std::string(name) + "\r\n";
  Write("SongList.txt", songs);
  WriteJpeg(Dir / "BedRoom.jpg", 400, 300, BedRoomColor);
  WriteJpeg(Dir / "Logo.jpg", 297, 121, LogoColor);
  WriteKidBundle(15);
  std::filesystem::create_symlink("kid.vkt", Dir / "Kid.VKT");
}

TGameFolder::~TGameFolder() {
  std::error_code ignored;
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(Dir, ignored);
}

void TGameFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream(Dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TGameFolder::Write(const std::string& name, const std::string& text) const {
  std::ofstream(Dir / name, std::ios::binary) << text;
}

std::vector<std::uint8_t> TGameFolder::Read(const std::string& name) const {
  const std::string text = ReadText(Dir / name);
  return {text.begin(), text.end()};
}

bool TGameFolder::Exists(const std::string& name) const { return std::filesystem::exists(Dir / name); }

void TGameFolder::Remove(const std::string& name) const { std::filesystem::remove(Dir / name); }

void TGameFolder::WriteKidBundle(int count) const {
  TMemoryStream bundle;
  for (int i = 0; i < count; ++i) {
    // A coloured child-sized block on black, different for every frame.
    TPixelImage picture(60, 75, 0);
    for (int y = 10; y < 70; ++y)
      for (int x = 10; x < 50; ++x) picture.At(x, y) = ColorToPixel(RGB(static_cast<std::uint8_t>(20 + 15 * i), 120, 60));
    WriteBmp24(bundle, picture);
  }
  Write("kid.vkt", bundle.Data());
}

TPixelImage LoadShot(const std::filesystem::path& file) { return LoadPng(file.string()); }

}  // namespace e2e
