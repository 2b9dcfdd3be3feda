/*
 * Publishes one SVG drawing as an icon set, copying the file itself and then rendering it afresh
 * at each listed size, so small icons are not shrunk from larger ones.
 */
#include "Icon.h"

#include <cairo.h>

#include <string>

#include "CairoRaster.h"

namespace fs = std::filesystem;

namespace assetgen {

const std::vector<int>& IconSizes() {
  static const std::vector<int> sizes{48, 64, 128, 256};
  return sizes;
}

void WriteIcons(const fs::path& assets, const fs::path& icons) {
  const fs::path source = assets / "icon" / "numbrina.svg";
  fs::create_directories(icons);
  // Overwriting lets the tool run again into a folder already filled.
  fs::copy_file(source, icons / "numbrina.svg", fs::copy_options::overwrite_existing);
  for (int size : IconSizes()) {
    Raster raster(size, size);  // starts transparent
    DrawSvg(raster, source, 0, 0, size, size);
    cairo_surface_flush(raster.Surface());
    const fs::path file = icons / ("numbrina-" + std::to_string(size) + ".png");
    if (cairo_surface_write_to_png(raster.Surface(), file.c_str()) != CAIRO_STATUS_SUCCESS)
      throw ToolError("cannot write " + file.string());
  }
}

}  // namespace assetgen
