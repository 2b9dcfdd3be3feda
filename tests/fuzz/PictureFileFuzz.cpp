// Loads the input as a picture file through the picture holder, once as a
// JPEG and once as a BMP. Loading either succeeds with a sane picture or
// raises a platform error; a failed load leaves the picture held before.
#include <cstdint>

#include "FuzzSupport.h"
#include "Picture.h"
#include "SysUtils.h"

using fuzz::Check;

namespace {

void CheckPicture(const TPicture& picture) {
  const TPixelImage& image = picture.Image();
  Check(image.Width >= 0 && image.Height >= 0);
  Check(image.Pixels.size() == static_cast<std::size_t>(image.Width) * image.Height);
  for (std::uint32_t p : image.Pixels) Check((p & 0xFF000000u) == 0);
}

void LoadAs(const char* fileName, const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile(fileName, data, size);
  TPicture picture(TPixelImage(3, 2, 0x123456));
  try {
    picture.LoadFromFile(fileName);
  } catch (const Exception&) {
    Check(picture.Width() == 3 && picture.Height() == 2 && picture.Image().Pixels[5] == 0x123456);
    return;
  }
  CheckPicture(picture);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder("picture");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LoadAs("Picture.jpg", data, size);
  LoadAs("Picture.bmp", data, size);
  return 0;
}
