#pragma once
// JPEG pictures through libjpeg. Damaged data raises EInvalidGraphic with the
// decoder's message; it never ends the process.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Types.h"

TPixelImage DecodeJpeg(const std::uint8_t* data, std::size_t size);
// Baseline JPEG of an image, quality 1 to 100 (used by tests and data tools).
std::vector<std::uint8_t> EncodeJpeg(const TPixelImage& image, int quality = 90);
