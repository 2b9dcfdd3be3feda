#pragma once
// PNG files through libpng, for screenshots and their comparison.
#include <string>

#include "Types.h"

// Writes an opaque 8-bit RGB PNG. Throws EFCreateError when the file cannot
// be written.
void SavePng(const TPixelImage& image, const std::string& fileName);
// Reads a PNG (any colour type; alpha is laid over black). Throws EFOpenError for a
// missing file, EInvalidGraphic for a damaged one.
TPixelImage LoadPng(const std::string& fileName);
