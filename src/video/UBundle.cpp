/*
 * Reads bundle pictures through the BMP reader, TBundleReader charging them to one shared budget,
 * and packs or unpacks picture keys.
 */
#include "UBundle.h"

TPixelImage ReadBundlePicture(TStream& stream) { return ReadBmp(stream); }

TPixelImage TBundleReader::Next() { return ReadBmp(Stream, Budget); }

std::string BundlePictureKey(std::int64_t offset, const std::string& fileName) {
  std::string key;
  key.reserve(3 + fileName.size());
  key += kBundlePictureMarker;
  // Offset 0x1234 is stored as 0x34, 0x12; higher bits are dropped, so 65536 would look like 0.
  key += static_cast<char>(offset & 0xFF);
  key += static_cast<char>((offset >> 8) & 0xFF);
  key += fileName;
  return key;
}

bool SplitBundlePictureKey(const std::string& name, std::uint16_t& offset, std::string& fileName) {
  if (name.size() < 3 || name[0] != kBundlePictureMarker) return false;
  // Where char is signed, a byte from 0x80 up would otherwise extend its sign into the higher
  // bits.
  offset = static_cast<std::uint16_t>(static_cast<std::uint8_t>(name[1]) |
                                      (static_cast<std::uint8_t>(name[2]) << 8));
  fileName = name.substr(3);
  return true;
}
