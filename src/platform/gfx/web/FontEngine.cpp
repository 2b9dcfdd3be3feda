// The web build's font engine: stb_truetype over the face files shipped in
// the page's data (see FontLookup.cpp), one engine for the whole run.
#include "FontEngine.h"

#include "StbFontEngine.h"
#include "Win1252.h"

namespace {

TStbFontEngine& Engine() {
  static TStbFontEngine engine(FontFileFor);
  return engine;
}

}  // namespace

int FontLineHeight(const TFontRequest& font) { return Engine().LineHeight(font); }

int FontTextWidth(const TFontRequest& font, const std::u32string& text) { return Engine().TextWidth(font, text); }

int FontTextWidth(const TFontRequest& font, const std::string& utf8) {
  return Engine().TextWidth(font, Utf8ToCodepoints(utf8));
}

const TTextMask& FontRenderText(const TFontRequest& font, const std::u32string& text) {
  return Engine().RenderText(font, text);
}

const TTextMask& FontRenderText(const TFontRequest& font, const std::string& utf8) {
  return Engine().RenderText(font, Utf8ToCodepoints(utf8));
}
