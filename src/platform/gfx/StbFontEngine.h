#pragma once
// A font engine over stb_truetype, for builds without FreeType (the web
// edition). It reads the same face files as the native engine and lays text
// out the same way: sizes in points at 96 dots per inch, glyph advances
// rounded to whole pixels and added up without kerning, the cell's top at the
// ascent line, anti-aliased coverage. Its line metrics and advances follow
// the native engine's fixed-point arithmetic, so measured texts agree with it
// to the pixel; only the glyphs' shapes differ (no hinting).
#include <functional>
#include <memory>
#include <string>

#include "FontEngine.h"

class TStbFontEngine {
 public:
  // Gives the font file for a face name and weight (see FontFileFor).
  using TFileLookup = std::function<std::string(const std::string& faceName, bool bold)>;

  explicit TStbFontEngine(TFileLookup lookup);
  ~TStbFontEngine();
  TStbFontEngine(const TStbFontEngine&) = delete;
  TStbFontEngine& operator=(const TStbFontEngine&) = delete;

  // Throw Exception when a face file cannot be read or is not a font.
  int LineHeight(const TFontRequest& font);
  // Rows from the cell's top to the baseline.
  int Ascent(const TFontRequest& font);
  int TextWidth(const TFontRequest& font, const std::u32string& text);
  // The reference stays valid until the next call.
  const TTextMask& RenderText(const TFontRequest& font, const std::u32string& text);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};
