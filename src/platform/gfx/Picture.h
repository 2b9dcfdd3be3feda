#pragma once
// The picture holder: one image read from a JPEG or BMP file, or assigned.
#include <string>

#include "Types.h"

class TPicture {
 public:
  TPicture() = default;
  explicit TPicture(TPixelImage image) : Picture(std::move(image)) {}

  // Reads a picture file; the decoder follows the extension, in any case:
  // ".jpg"/".jpeg" JPEG, ".bmp" BMP. Throws EFOpenError for a file that
  // cannot be opened, EInvalidGraphic for a damaged picture or an unknown
  // extension. On failure the picture keeps what it held.
  void LoadFromFile(const std::string& fileName);

  void Assign(const TPixelImage& image) { Picture = image; }
  void Assign(TPixelImage&& image) { Picture = std::move(image); }
  void Clear() { Picture = TPixelImage(); }

  int Width() const { return Picture.Width; }
  int Height() const { return Picture.Height; }
  bool Empty() const { return Picture.Width <= 0 || Picture.Height <= 0; }
  const TPixelImage& Image() const { return Picture; }

 private:
  TPixelImage Picture;
};
