#pragma once
// The walk's panorama: one strip drawn from the layout in assets/panorama and
// cut into the five scene pictures.
#include <filesystem>
#include <string>
#include <vector>

#include "Types.h"

namespace assetgen {

// One line of layout.txt: an SVG file placed on the strip.
struct Placement {
  enum class Kind { Draw, House, Doorstep } How = Kind::Draw;
  std::string File;
  int Door = -1;      // House, Doorstep: the door it belongs to
  double X = 0;       // Draw: left edge on the strip
  double Y = 0;       // top edge
  double Scale = 1;
  bool Flip = false;  // mirrored left to right
  int Line = 0;       // line number in the layout, for messages
};

std::vector<Placement> ParseLayout(const std::string& text);
// The whole 2000 x 300 strip, wrapping round at its ends.
TPixelImage DrawPanorama(const std::filesystem::path& folder);
void WritePanorama(const std::filesystem::path& assets, const std::filesystem::path& game);

}  // namespace assetgen
