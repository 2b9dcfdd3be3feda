/*
 * Renders a fixed table of SVG files, each at its own pixel size, and stores them as JPEG or BMP
 * in the game folder. WritePictures goes through kPictures row by row with a fresh raster, so
 * nothing carries over from one picture to the next.
 */
#include "Pictures.h"

#include <array>

#include "ImageFiles.h"
#include "CairoRaster.h"

namespace assetgen {

namespace {

// A transparent colour has to match exactly, which JPEG's lossy compression would not preserve; a
// keyed picture is therefore stored as a 24-bit BMP.
enum class Format { Jpeg, KeyedBmp };

struct PictureFile {
  const char* Output;  // file name in the game folder
  const char* Source;  // SVG in assets/pictures
  int Width, Height;
  Format As;
};

// The count must agree with the rows: a larger one would leave entries with null file names.
constexpr std::array<PictureFile, 8> kPictures{{
    {"BedRoom.jpg", "BedRoom.svg", 400, 300, Format::Jpeg},
    {"Logo.jpg", "Logo.svg", 297, 121, Format::Jpeg},
    {"Frog.jpg", "Frog.svg", 400, 300, Format::Jpeg},
    {"Cat.jpg", "Cat.svg", 400, 300, Format::Jpeg},
    {"Girl.jpg", "Girl.svg", 400, 300, Format::Jpeg},
    {"caravan.jpg", "caravan.svg", 400, 300, Format::Jpeg},
    {"Frame.jpg", "Frame.svg", 400, 300, Format::Jpeg},
    // The layout menu is copied with black as its transparent colour.
    {"Select.bmp", "Select.svg", 340, 200, Format::KeyedBmp},
}};

}  // namespace

void WritePictures(const std::filesystem::path& assets, const std::filesystem::path& game) {
  for (const PictureFile& picture : kPictures) {
    Raster raster(picture.Width, picture.Height);
    DrawSvg(raster, assets / "pictures" / picture.Source, 0, 0, picture.Width, picture.Height);
    if (picture.As == Format::Jpeg)
      WriteJpeg(game / picture.Output, ToOpaquePixels(raster));
    else
      WriteBytes(game / picture.Output, EncodeBmp24(ToKeyedPixels(raster)));
  }
}

}  // namespace assetgen
