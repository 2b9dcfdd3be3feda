#pragma once
// The walking child, drawn by code because its frames are poses of one figure:
// a primary-school pupil in a white shirt and red shorts with a yellow backpack.
#include <cairo.h>

#include <vector>

#include "Types.h"

namespace assetgen {

constexpr int kKidFrameWidth = 60;
constexpr int kKidFrameHeight = 75;
constexpr int kKidFrameCount = 15;
// The soles rest on this row of a frame: y = 225 + 72 = 297 in the walk view.
constexpr double kKidSoleRow = 72.5;

// Frames of "Kid.VKT": 0 facing the viewer, 1 standing facing right, 2 to 7
// walking right, 8 standing facing left, 9 to 14 walking left. Black is
// transparent; the child itself never uses pure black.
std::vector<TPixelImage> DrawKidFrames();

// The child facing the viewer, waving, drawn into cr's current user space with
// the frame's 60 x 75 coordinates (scale cr first to draw it larger).
void DrawKidFront(cairo_t* cr, bool waving);

}  // namespace assetgen
