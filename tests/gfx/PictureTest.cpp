/*
 * Checks reading and writing of BMP, JPEG and PNG pictures, and the errors raised for bad input.
 * Most tests encode a small image in memory, put the bytes in a scratch folder through the
 * fixture, load them back by path and compare size and pixels. BMP and PNG must return exact
 * pixels, while JPEG is compared with a tolerance. The last test needs no file and hands altered
 * bytes straight to the decoder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BmpCodec.h"
#include "Classes.h"
#include "JpegCodec.h"
#include "Picture.h"
#include "PngCodec.h"
#include "SysUtils.h"

namespace fs = std::filesystem;

namespace {

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder;
    // tests within one process reuse the path, so each must leave it removed.
    Dir = fs::temp_directory_path() / ("numbrina_gfx_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::string PathOf(const std::string& name) const { return (Dir / name).string(); }

  // Returns the path so a call can sit inside a load. The stream closes on return, so the bytes
  // are on disk before the loader opens the file. Empty bytes give an empty file; a subfolder in
  // the name must already exist.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string path = PathOf(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path Dir;
};

// 16 x 8: red left half, blue right half.
TPixelImage TwoColourImage() {
  TPixelImage image(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) image.At(x, y) = x < 8 ? 0xFF0000 : 0x0000FF;
  return image;
}

std::vector<std::uint8_t> BmpBytes(const TPixelImage& image) {
  TMemoryStream stream;
  WriteBmp24(stream, image);
  return stream.Data();
}

// Compares channel by channel, since one step of red changes the packed value by 65536. 0xF00A05
// passes for 0xFF0000: the differences are 15, 10 and 5.
void ExpectNear(std::uint32_t actual, std::uint32_t expected) {
  for (int shift = 0; shift <= 16; shift += 8) {
    EXPECT_NEAR(static_cast<int>((actual >> shift) & 0xFF), static_cast<int>((expected >> shift) & 0xFF), 40)
        << std::hex << actual << " vs " << expected;
  }
}

TEST_F(PictureFiles, JpegAndBmpAreChosenByExtensionInAnyCase) {
  const auto jpeg = EncodeJpeg(TwoColourImage(), 95);
  const auto bmp = BmpBytes(TwoColourImage());
  const struct {
    std::string Name;
    bool IsBmp;
  } cases[] = {{"a.jpg", false}, {"b.JPG", false}, {"c.jpeg", false}, {"d.JpEg", false},
               {"e.bmp", true},  {"f.BMP", true},  {"dir.x/g.jpg", false}};
  fs::create_directories(Dir / "dir.x");
  for (const auto& [name, isBmp] : cases) {
    SCOPED_TRACE(name);
    const std::string path = Write(name, isBmp ? bmp : jpeg);
    TPicture picture;
    picture.LoadFromFile(path);
    ASSERT_EQ(picture.Width(), 16);
    ASSERT_EQ(picture.Height(), 8);
    EXPECT_FALSE(picture.Empty());
    // Columns 2 and 13 lie well away from the colour change between 7 and 8, where JPEG loss is
    // strongest.
    ExpectNear(picture.Image().At(2, 4), 0xFF0000);
    ExpectNear(picture.Image().At(13, 4), 0x0000FF);
    if (isBmp) {
      EXPECT_EQ(picture.Image().At(13, 4), 0x0000FFu);  // lossless
    }
  }
}

TEST_F(PictureFiles, ContentThatDoesNotMatchTheExtensionIsRefused) {
  TPicture picture;
  // Both files are valid in the other format, so a loader that went by content would accept them.
  EXPECT_THROW(picture.LoadFromFile(Write("jpeg.bmp", EncodeJpeg(TwoColourImage()))), EInvalidGraphic);
  EXPECT_THROW(picture.LoadFromFile(Write("bmp.jpg", BmpBytes(TwoColourImage()))), EInvalidGraphic);
}

TEST_F(PictureFiles, DamagedJpegRaisesAPictureErrorAndKeepsThePicture) {
  const auto good = EncodeJpeg(TwoColourImage(), 90);
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {},                                                      // empty file
      {good.begin(), good.begin() + 20},                      // header cut short
      {good.begin(), good.begin() + good.size() / 2},         // scan data cut short
      {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'},  // not a JPEG at all
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    TPicture picture;
    // Known content to recognise after the failed load.
    picture.Assign(TPixelImage(3, 2, 0x123456));
    try {
      picture.LoadFromFile(Write("bad" + std::to_string(i) + ".jpg", damaged[i]));
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic& e) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(e.Message().rfind("JPEG error #", 0), 0u) << e.Message();
    }
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Image().At(0, 0), 0x123456u);
  }
}

TEST_F(PictureFiles, MissingFileGivesTheOpenErrorWithTheNameAsGiven) {
  for (const std::string name : {"missing.jpg", "Missing.BMP", "missing.jpeg"}) {
    const std::string path = PathOf(name);
    TPicture picture;
    try {
      picture.LoadFromFile(path);
      ADD_FAILURE() << "no error for " << name;
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), "Cannot open file " + path);
    }
  }
}

// None of these files exist, so a message about the extension shows that it was judged first. A
// dot in a folder name doesn't count as one.
TEST_F(PictureFiles, UnknownExtensionIsRefusedBeforeTheFileIsOpened) {
  const struct {
    std::string Name;
    std::string Message;
  } cases[] = {
      {"picture.gif", "Unknown picture file extension (.gif)"},
      {"picture.PNG", "Unknown picture file extension (.png)"},
      {"noextension", "Unknown picture file extension (.)"},
      {"dir.jpg/noextension", "Unknown picture file extension (.)"},
  };
  for (const auto& c : cases) {
    TPicture picture;
    try {
      picture.LoadFromFile(PathOf(c.Name));
      ADD_FAILURE() << "no error for " << c.Name;
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST_F(PictureFiles, PngKeepsEveryPixel) {
  TPixelImage image(3, 2);
  // Pure red, green and blue, and the unequal bytes of 0x123456, reveal swapped channels.
  image.Pixels = {0x000000, 0xFFFFFF, 0x123456, 0xFF0000, 0x00FF00, 0x0000FF};
  const std::string path = PathOf("shot.png");
  SavePng(image, path);
  const TPixelImage back = LoadPng(path);
  EXPECT_EQ(back.Width, 3);
  EXPECT_EQ(back.Height, 2);
  EXPECT_EQ(back.Pixels, image.Pixels);
}

TEST_F(PictureFiles, PngErrors) {
  EXPECT_THROW(LoadPng(PathOf("none.png")), EFOpenError);
  EXPECT_THROW(LoadPng(Write("bad.png", {0x89, 'P', 'N', 'G', 1, 2, 3})), EInvalidGraphic);
  EXPECT_THROW(SavePng(TPixelImage(2, 2), PathOf("no/such/folder/x.png")), EFCreateError);
}

TEST(Jpeg, LargestAcceptedSizeIsChecked) {
  // A header claiming 65000 x 65000 pixels is refused before any pixel memory
  // is taken.
  auto bytes = EncodeJpeg(TPixelImage(8, 8, 0x808080));
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {  // start of frame
      // Height and width follow the marker, length and precision, high byte first: 0xFDE8 is
      // 65000. Were no marker found, the intact image would decode and the expectation fail.
      bytes[i + 5] = 0xFD, bytes[i + 6] = 0xE8, bytes[i + 7] = 0xFD, bytes[i + 8] = 0xE8;
      break;
    }
  }
  EXPECT_THROW(DecodeJpeg(bytes.data(), bytes.size()), EInvalidGraphic);
}

}  // namespace
