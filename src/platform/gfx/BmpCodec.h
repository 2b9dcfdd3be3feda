#pragma once
// Windows BMP pictures: our own reader (exact about the bytes it consumes, so
// that pictures stored back to back can be read one after another) and a
// 24-bit writer.
#include "Classes.h"
#include "Types.h"

// Reads one BMP image at the stream's position and leaves the position on the
// byte after it. Consumed, in order: the 14-byte file header ("BM"), the DIB
// header (12-byte core header, or an info header of any other size), three
// colour masks only after a 40-byte header with bit fields at 16 or 32 bits per
// pixel, the colour table, then the pixel rows: the image-size field when it is
// not 0, else stride x |height|, cut to what the stream still holds. A run-length
// encoded image takes every remaining byte.
//
// Yields the width, the height as a positive row count and 0x00RRGGBB pixels,
// top-down, for 1, 4, 8, 16, 24 and 32 bits per pixel (bit fields, RLE4 and RLE8
// included; bit fields at other than 16 or 32 bits read as uncompressed rows).
// Pixels missing from short data stay black. A width or height of 0 gives an
// image with no pixels, its bytes consumed like any other's.
//
// Throws EReadError ("Stream read error") when fewer than 14 bytes remain or the
// headers or colour table are cut short, and EInvalidGraphic ("Bitmap image is
// not valid") when the image is not a BMP we can read: no "BM", planes other
// than 1, a negative width, a width or height beyond 32768, more than 2^24
// pixels, or an unknown bit count or compression.
TPixelImage ReadBmp(TStream& stream);

// The pixels that the pictures read from one file may still take together.
class TPixelBudget {
 public:
  explicit TPixelBudget(std::int64_t pixels) : Remaining(pixels) {}
  // Takes a picture's pixels; a picture beyond what remains is refused with
  // EOutOfMemory ("Out of memory") and takes nothing.
  void Take(std::int64_t pixels);
  std::int64_t Left() const { return Remaining; }

 private:
  std::int64_t Remaining;
};

// ReadBmp for one of several pictures of a file: the picture's pixels are
// taken from the budget once its headers are read, before any of them is
// allocated.
TPixelImage ReadBmp(TStream& stream, TPixelBudget& budget);

// Writes the image as a 24-bit BMP: 40-byte header, rows bottom-up, no colour
// table, exact image-size and file-size fields. The image must be 1 to 32768
// pixels wide and high (EInvalidGraphic otherwise).
void WriteBmp24(TStream& stream, const TPixelImage& image);

// Largest width or height ReadBmp accepts, and the largest pixel count.
constexpr int kBmpMaxSide = 32768;
constexpr std::int64_t kBmpMaxPixels = std::int64_t{1} << 24;
