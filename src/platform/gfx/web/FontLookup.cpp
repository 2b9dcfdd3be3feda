// The web build's face files: the page's data holds the three substitute
// faces in one folder (see cmake/NumbrinaFaces.cmake), under the names of
// their files on a Debian system. The table is the native one: "Arial Black"
// is Inter Black (one weight, bold asks for it too); "Arial", "MS Sans Serif"
// and any other name are Liberation Sans, regular or bold.
#include <sys/stat.h>

#include <string>

#include "FontEngine.h"
#include "SysUtils.h"

namespace {

// Where the page's data puts the faces.
constexpr const char* kFaceFolder = "/fonts/";

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

struct TFaceFile {
  const char* File;
  const char* Description;
};

TFaceFile FaceFileFor(const std::string& faceName, bool bold) {
  if (LowerCase(faceName) == "arial black") return {"Inter-Black.otf", "Inter (weight 210)"};
  if (bold) return {"LiberationSans-Bold.ttf", "Liberation Sans (weight 200)"};
  return {"LiberationSans-Regular.ttf", "Liberation Sans (weight 80)"};
}

}  // namespace

std::string FontFileFor(const std::string& faceName, bool bold) {
  const TFaceFile face = FaceFileFor(faceName, bold);
  const std::string file = std::string(kFaceFolder) + face.File;
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) throw Exception("Font face " + std::string(face.Description) + " is not installed");
  return file;
}
