// Finding the font file that stands for a face name the game asks for.
// The three faces the game names map to free faces through a fixed table;
// fontconfig finds their files. fontconfig's own fallback is never used: a
// missing substitute is an error that names it, so a broken setup is loud.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>

#include "FontEngine.h"
#include "SysUtils.h"

namespace {

struct TSubstitute {
  const char* Family;  // fontconfig family name
  int RegularWeight;   // FC_WEIGHT_* of the regular face
  int BoldWeight;      // FC_WEIGHT_* of the bold face
};

// "Arial Black" has a single, black weight: bold asks for that same face.
constexpr TSubstitute kLiberationSans{"Liberation Sans", FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD};
constexpr TSubstitute kInterBlack{"Inter", FC_WEIGHT_BLACK, FC_WEIGHT_BLACK};

std::string LowerCase(const std::string& text) {
  std::string result = text;
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : static_cast<char>(c); });
  return result;
}

// Face names compare without regard to case, as the platform's do.
const TSubstitute& SubstituteFor(const std::string& faceName) {
  const std::string name = LowerCase(faceName);
  if (name == "arial black") return kInterBlack;
  return kLiberationSans;  // "Arial", "MS Sans Serif" and any other name
}

bool HasFamily(FcPattern* pattern, const char* family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (LowerCase(reinterpret_cast<const char*>(value)) == LowerCase(family)) return true;
  }
  return false;
}

int WeightOf(FcPattern* pattern) {
  int weight = -1;
  if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight) == FcResultMatch) return weight;
  double w = -1;
  if (FcPatternGetDouble(pattern, FC_WEIGHT, 0, &w) == FcResultMatch) return static_cast<int>(w);
  return -1;
}

std::string FaceDescription(const TSubstitute& face, int weight) {
  return std::string(face.Family) + " (weight " + IntToStr(weight) + ")";
}

std::string MatchFontFile(const TSubstitute& face, int weight) {
  if (!FcInit()) throw Exception("Font configuration cannot be loaded");
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.Family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);

  std::string file;
  if (match != nullptr && HasFamily(match, face.Family) && WeightOf(match) == weight) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) {
      file = reinterpret_cast<const char*>(value);
    }
  }
  if (match != nullptr) FcPatternDestroy(match);
  if (file.empty()) {
    throw Exception("Font face " + FaceDescription(face, weight) + " is not installed");
  }
  return file;
}

}  // namespace

std::string FontFileFor(const std::string& faceName, bool bold) {
  const TSubstitute& face = SubstituteFor(faceName);
  return MatchFontFile(face, bold ? face.BoldWeight : face.RegularWeight);
}
