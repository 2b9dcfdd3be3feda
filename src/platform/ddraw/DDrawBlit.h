#pragma once
// Pixel copies between images, the work behind IDirectDrawSurface7::Blt.
#include <cstdint>

#include "Types.h"

// Copies rectangle sourceRect of source onto rectangle destRect of dest,
// stretching nearest neighbour when the sizes differ; only the destination
// pixels inside area are written. With a key, source pixels whose colour
// (0x00RRGGBB, the top byte ignored) equals *key are skipped.
// The caller guarantees: sourceRect lies inside source and is not empty,
// destRect is not empty, area lies inside both destRect and dest.
void BlitPixels(TPixelImage& dest, const TRect& destRect, const TRect& area,
                const TPixelImage& source, const TRect& sourceRect, const std::uint32_t* key);

// True when r is not inverted and lies inside a width x height image.
bool RectInside(const TRect& r, int width, int height);
bool RectEmpty(const TRect& r);
TRect Intersect(const TRect& a, const TRect& b);
