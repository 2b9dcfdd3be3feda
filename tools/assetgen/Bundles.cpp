/*
 * Produces the game's picture bundles. WriteBundles drives the work: the child's frames and the
 * rasterised reward SVGs each arrive as a vector of images, which WriteBundle encodes and joins
 * without a header or index. A picture's place in the vector is therefore its place in the file.
 */
#include "Bundles.h"

#include <algorithm>
#include <cmath>

#include "ImageFiles.h"
#include "KidFrames.h"
#include "CairoRaster.h"

namespace assetgen {

void WriteBundle(const std::filesystem::path& file, const std::vector<TPixelImage>& pictures) {
  std::vector<std::uint8_t> bytes;
  for (const TPixelImage& picture : pictures) {
    const auto bmp = EncodeBmp24(picture);
    bytes.insert(bytes.end(), bmp.begin(), bmp.end());
  }
  WriteBytes(file, bytes);
}

std::vector<TPixelImage> DrawRewards(const std::filesystem::path& assets) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(assets / "rewards"))
    if (entry.path().extension() == ".svg") files.push_back(entry.path());
  // Directory order is unspecified, so sorting keeps each reward's position the same from run to
  // run. A new file shifts every picture whose name sorts after it.
  std::sort(files.begin(), files.end());
  if (files.empty() || files.size() > 256)
    throw ToolError("assets/rewards needs 1 to 256 pictures");
  std::vector<TPixelImage> pictures;
  for (const auto& file : files) {
    const SvgSize size = SvgIntrinsicSize(file);
    const int w = static_cast<int>(std::lround(size.Width));
    const int h = static_cast<int>(std::lround(size.Height));
    // The limits apply to the rounded size: a width of 190.4 becomes 190 and passes, 190.5 becomes
    // 191 and is refused.
    if (w < 1 || h < 1 || w > kRewardMaxWidth || h > kRewardMaxHeight)
      throw ToolError(file.filename().string() + " is " + std::to_string(w) + " x " +
                      std::to_string(h) + "; a reward fits in 190 x 140");
    Raster raster(w, h);
    DrawSvg(raster, file, 0, 0, w, h);
    pictures.push_back(ToKeyedPixels(raster));
  }
  return pictures;
}

void WriteBundles(const std::filesystem::path& assets, const std::filesystem::path& game) {
  WriteBundle(game / "Kid.VKT", DrawKidFrames());
  // The game opens the child's bundle under two spellings; one file serves both.
  const auto link = game / "kid.vkt";
  // Creating a link fails if the name exists, so an earlier one is removed first; removing an
  // absent file is no error. The link's target is relative and resolves within the game folder.
  std::filesystem::remove(link);
  std::filesystem::create_symlink("Kid.VKT", link);
  WriteBundle(game / "Reward.VKT", DrawRewards(assets));
}

}  // namespace assetgen
