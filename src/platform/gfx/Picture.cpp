#include "Picture.h"

#include <vector>

#include "BmpCodec.h"
#include "Classes.h"
#include "JpegCodec.h"
#include "SysUtils.h"

namespace {

// The extension after the last dot of the file's own name, lower case,
// without the dot ("" when there is none).
std::string ExtensionOf(const std::string& fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = fileName.substr(dot + 1);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return ext;
}

}  // namespace

void TPicture::LoadFromFile(const std::string& fileName) {
  const std::string ext = ExtensionOf(fileName);
  if (ext == "jpg" || ext == "jpeg") {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
    Picture = DecodeJpeg(bytes.data(), bytes.size());
  } else if (ext == "bmp") {
    TFileStream stream(fileName, TFileMode::OpenRead);
    // A picture file is as good as read whole: one beyond the limit is refused.
    if (stream.Size() > kMaxWholeFileSize) throw EFOpenError(fileName);
    Picture = ReadBmp(stream);
  } else {
    throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
  }
}
