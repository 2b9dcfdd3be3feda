#pragma once
// Nearest-neighbour enlargement of a window's client pixels onto the screen's
// pixels, as a GPU samples a texture: each destination pixel takes the source
// pixel under its centre. At a whole factor every source pixel becomes an
// exact square; any other size (a window manager that refused the asked
// size) still fills the destination.
#include <cstddef>
#include <cstdint>

#include "Types.h"

// Fills dstWidth x dstHeight pixels at dst, rows dstPitch pixels apart, from
// source. Nothing is drawn when either image is empty.
void StretchNearest(const TPixelImage& source, std::uint32_t* dst, int dstWidth, int dstHeight,
                    std::size_t dstPitch);
