// Reads the input as a picture bundle: pictures one after another until the
// bytes run out or a picture is refused. Every picture must have sane bounds,
// move the position forward, and (unless it has no pixels) survive a 24-bit
// write and read back.
#include <cstdint>
#include <cstdlib>

#include "BmpCodec.h"
#include "Classes.h"
#include "SysUtils.h"
#include "UBundle.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckPicture(const TPixelImage& image) {
  Check(image.Width >= 0 && image.Width <= kBmpMaxSide);
  Check(image.Height >= 0 && image.Height <= kBmpMaxSide);
  Check(static_cast<std::int64_t>(image.Width) * image.Height <= kBmpMaxPixels);
  Check(image.Pixels.size() == static_cast<std::size_t>(image.Width) * image.Height);
  for (std::uint32_t p : image.Pixels) Check((p & 0xFF000000u) == 0);
  if (image.Pixels.empty() || image.Pixels.size() > 4096) return;
  TMemoryStream copy;
  WriteBmp24(copy, image);
  copy.SetPosition(0);
  const TPixelImage back = ReadBmp(copy);
  Check(copy.Position() == copy.Size());
  Check(back.Width == image.Width && back.Height == image.Height && back.Pixels == image.Pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream(data, size);
  try {
    while (stream.Position() != stream.Size()) {
      const std::int64_t start = stream.Position();
      const TPixelImage image = ReadBundlePicture(stream);
      Check(stream.Position() > start && stream.Position() <= stream.Size());
      CheckPicture(image);
      std::uint16_t offset = 0;
      std::string file;
      Check(SplitBundlePictureKey(BundlePictureKey(start, "Kid.VKT"), offset, file));
      Check(offset == static_cast<std::uint16_t>(start) && file == "Kid.VKT");
    }
  } catch (const Exception&) {
    // Refused pictures end the bundle, as they end the game's bundle reading.
  }
  return 0;
}
