#pragma once
// Picture bundles: BMP pictures stored back to back, numbered by their order in
// the file, and the surface name ("bundle picture key") that records where one
// picture lies so that it can be read again.
#include <cstdint>
#include <string>

#include "BmpCodec.h"
#include "Classes.h"
#include "Types.h"

// First byte of every bundle picture key.
constexpr char kBundlePictureMarker = '\xCA';
// The key carries 16 bits of the offset: a picture starting at or beyond this
// offset cannot be found again from its key.
constexpr std::int64_t kBundleKeyOffsetLimit = 65536;

// Pixels that the pictures of one bundle may take together: far beyond the
// game's own bundles (a few hundred thousand pixels), far below what would
// exhaust the machine when every picture also becomes a surface.
constexpr std::int64_t kBundlePixelBudget = std::int64_t{1} << 24;

// Reads the picture at the stream's position and leaves the position on the
// byte after it (the BMP reader's rules, errors included).
TPixelImage ReadBundlePicture(TStream& stream);

// Reads the pictures of one bundle in file order, within kBundlePixelBudget:
// a picture beyond it is refused with EOutOfMemory ("Out of memory") before
// its pixels are allocated, and ends the reading like a damaged picture.
class TBundleReader {
 public:
  explicit TBundleReader(TStream& stream) : Stream(stream) {}
  bool AtEnd() const { return Stream.Position() == Stream.Size(); }
  // Where the next picture starts.
  std::int64_t Offset() const { return Stream.Position(); }
  TPixelImage Next();

 private:
  TStream& Stream;
  TPixelBudget Budget{kBundlePixelBudget};
};

// 0xCA, bits 0-7 and 8-15 of the picture's start offset, then the bundle's file
// name exactly as given. A counted string: the offset bytes may be zero.
std::string BundlePictureKey(std::int64_t offset, const std::string& fileName);

// Takes a key apart: false (outputs untouched) when the name is shorter than 3
// bytes or does not begin with 0xCA.
bool SplitBundlePictureKey(const std::string& name, std::uint16_t& offset, std::string& fileName);
