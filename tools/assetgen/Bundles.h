#pragma once
// Picture bundles: complete 24-bit BMP pictures stored back to back.
#include <filesystem>
#include <vector>

#include "Types.h"

namespace assetgen {

constexpr int kRewardMaxWidth = 190;
constexpr int kRewardMaxHeight = 140;

void WriteBundle(const std::filesystem::path& file, const std::vector<TPixelImage>& pictures);
// Every SVG of assets/rewards in file-name order, each at its own size.
std::vector<TPixelImage> DrawRewards(const std::filesystem::path& assets);
// "Kid.VKT" with "kid.vkt" as a link to it, and "Reward.VKT".
void WriteBundles(const std::filesystem::path& assets, const std::filesystem::path& game);

}  // namespace assetgen
