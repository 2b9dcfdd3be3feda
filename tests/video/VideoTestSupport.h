#pragma once
// Shared pieces of the drawing engine's tests: a scratch working folder, a
// fake game window, picture fixtures and the log's expected bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "BmpCodec.h"
#include "Classes.h"
#include "DDrawDisplay.h"
#include "JpegCodec.h"
#include "Types.h"
#include "ULog.h"

namespace videotest {

namespace fs = std::filesystem;

// A window whose client area sits at Origin on the screen.
class TFakeWindow : public TWindowHandle {
 public:
  TFakeWindow(TPoint origin, int width, int height) : Origin(origin), Client(width, height) {}
  TPoint ClientOrigin() const override { return Origin; }
  TPixelImage& ClientPixels() override { return Client; }
  void ClientPixelsChanged() override { ++Changes; }

  TPoint Origin;
  TPixelImage Client;
  int Changes = 0;
};

// A distinct, never black colour for every pixel position; seed tells pictures apart.
inline TPixelImage PatternImage(int width, int height, std::uint32_t seed) {
  TPixelImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.At(x, y) = 0x010101u * (seed & 0x3F) + 0x400000u + static_cast<std::uint32_t>(y * 256 + x);
  return image;
}

inline std::vector<std::uint8_t> BmpBytes(const TPixelImage& image) {
  TMemoryStream stream;
  WriteBmp24(stream, image);
  return stream.Data();
}

inline void WriteFileBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pictures stored back to back.
inline void WriteBundle(const std::string& name, const std::vector<TPixelImage>& pictures) {
  std::vector<std::uint8_t> bytes;
  for (const TPixelImage& picture : pictures) {
    const std::vector<std::uint8_t> one = BmpBytes(picture);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  WriteFileBytes(name, bytes);
}

// The log file's bytes for these lines.
inline std::string LogBytes(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline void Append(std::vector<std::string>& lines, std::initializer_list<std::string> more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

const std::string kEquals(36, '=');
const std::string kErrorTop(36, '_');
const std::string kErrorBottom(36, '-');

// The four lines of the presenter's error block.
inline std::vector<std::string> ErrorBlock(const std::string& description) {
  return {kErrorTop, "TVideoDXWin", description, kErrorBottom};
}

const std::string kSurfaceLostText =
    "Access to this surface is being refused because the surface memory is gone. The "
    "DirectDrawSurface object representing this surface should have Restore called on it.";
const std::string kStillDrawingText =
    "Informs DirectDraw that the previous Blt which is transfering information to or from this "
    "Surface is incomplete.";
const std::string kOutOfMemoryText = "DirectDraw does not have enough memory to perform the operation.";

// Each test runs in a fresh working folder with a healthy display and an
// enabled log "LOG.txt" held in a variable, as the game window holds it.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TDDrawDisplay::Instance().Reset();
    Home = fs::current_path();
    Dir = fs::temp_directory_path() /
          ("numbrina_video_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    fs::current_path(Dir);
    Log = new TLog("LOG.txt", true);
  }
  void TearDown() override {
    // The file always holds exactly the lines written so far, as raw bytes with CR LF.
    if (Log) {
      EXPECT_EQ(LogFile(), LogBytes(Log->Lines));
    }
    delete Log;
    Log = nullptr;
    fs::current_path(Home);
    fs::remove_all(Dir);
    TDDrawDisplay::Instance().Reset();
    EXPECT_EQ(TDDrawDisplay::Instance().LiveObjectCount(), 0) << "a DirectDraw object leaked";
  }
  std::string LogFile() const { return ReadFileBytes("LOG.txt"); }
  // The log's lines from index first on.
  std::vector<std::string> LinesFrom(std::size_t first) const {
    if (first >= Log->Lines.size()) return {};
    return {Log->Lines.begin() + static_cast<std::ptrdiff_t>(first), Log->Lines.end()};
  }

  TLog* Log = nullptr;
  fs::path Home, Dir;
};

}  // namespace videotest
