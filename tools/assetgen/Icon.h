#pragma once
// The game's icon for desktop menus, drawn from assets/icon/numbrina.svg: the
// SVG itself and PNG files with transparency at the sizes desktops look for.
//
//   ICONS/numbrina.svg, ICONS/numbrina-48.png, -64, -128, -256
#include <filesystem>
#include <vector>

namespace assetgen {

// The square sizes of the PNG icons, in pixels.
const std::vector<int>& IconSizes();
void WriteIcons(const std::filesystem::path& assets, const std::filesystem::path& icons);

}  // namespace assetgen
