// The font engine: opened faces and their rendered glyphs, kept for the whole
// run so that per-frame text costs only the blending of cached glyph masks.
// Text is laid out the way the game's platform lays it out: glyph advances
// added up, no kerning, the cell's top at the font's ascent line.
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "FontEngine.h"
#include "GlyphLayout.h"
#include "SysUtils.h"
#include "Win1252.h"

namespace {

constexpr unsigned kDotsPerInch = 96;

// Coverage of a 32-bit ARGB surface as SDL_ttf renders it.
std::uint8_t AlphaAt(const SDL_Surface* s, int x, int y) {
  const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
  return static_cast<std::uint8_t>(row[x] >> 24);
}

class TFace {
 public:
  TFace(const std::string& file, int points) {
    Font = TTF_OpenFontDPI(file.c_str(), points, kDotsPerInch, kDotsPerInch);
    if (Font == nullptr) throw Exception("Cannot open font " + file + ": " + TTF_GetError());
    TTF_SetFontKerning(Font, 0);
    Height = TTF_FontHeight(Font);
    Ascent = TTF_FontAscent(Font);
    FindUnderline();
  }
  ~TFace() { TTF_CloseFont(Font); }
  TFace(const TFace&) = delete;
  TFace& operator=(const TFace&) = delete;

  int LineHeight() const { return Height; }
  TUnderlineRows Underline() const { return {UnderlineRow, UnderlineRows}; }

  const TGlyphImage& Glyph(char32_t ch) {
    auto it = Glyphs.find(ch);
    if (it == Glyphs.end()) it = Glyphs.emplace(ch, RenderGlyph(ch)).first;
    return it->second;
  }

 private:
  // SDL_ttf puts the pen origin at column max(0, -minx) of a glyph surface and
  // the ascent line at row max(0, maxy - ascent).
  TGlyphImage RenderGlyph(char32_t ch) {
    TGlyphImage glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(Font, ch, &minx, &maxx, &miny, &maxy, &advance) != 0) return glyph;
    glyph.Advance = advance;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(Font, ch, SDL_Color{255, 255, 255, 255});
    if (s == nullptr) return glyph;
    glyph.OffsetX = -std::max(0, -minx);
    glyph.OffsetY = -std::max(0, maxy - Ascent);
    glyph.Width = s->w;
    glyph.Height = s->h;
    glyph.Coverage.resize(static_cast<std::size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) glyph.Coverage[static_cast<std::size_t>(y) * s->w + x] = AlphaAt(s, x, y);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return glyph;
  }

  // The rows SDL_ttf underlines, found on an underlined space.
  void FindUnderline() {
    TTF_SetFontStyle(Font, TTF_STYLE_UNDERLINE);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(Font, U' ', SDL_Color{255, 255, 255, 255});
    TTF_SetFontStyle(Font, TTF_STYLE_NORMAL);
    UnderlineRow = Ascent + 1;
    UnderlineRows = 1;
    if (s == nullptr) return;
    SDL_LockSurface(s);
    int first = -1, last = -1;
    for (int y = 0; y < s->h && s->w > 0; ++y) {
      if (AlphaAt(s, 0, y) != 0) {
        if (first < 0) first = y;
        last = y;
      }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    if (first >= 0) {
      UnderlineRow = first;
      UnderlineRows = last - first + 1;
    }
  }

  TTF_Font* Font = nullptr;
  int Height = 0;
  int Ascent = 0;
  int UnderlineRow = 0;
  int UnderlineRows = 1;
  std::unordered_map<char32_t, TGlyphImage> Glyphs;
};

// The engine: SDL_ttf initialised once, faces by (file, size), font files by
// (name, weight), and the mask of the last rendered text.
class TFontEngine {
 public:
  static TFontEngine& Instance() {
    static TFontEngine engine;
    return engine;
  }

  TFace& Face(const TFontRequest& request) {
    const int points = std::max(1, request.Size);
    const std::string& file = FileFor(request.Name, request.Bold);
    auto key = std::make_pair(file, points);
    auto it = Faces.find(key);
    if (it == Faces.end()) it = Faces.emplace(key, std::make_unique<TFace>(file, points)).first;
    return *it->second;
  }

  TTextMask Mask;

 private:
  TFontEngine() {
    if (TTF_Init() != 0) throw Exception(std::string("Font engine cannot start: ") + TTF_GetError());
  }
  ~TFontEngine() {
    Faces.clear();
    TTF_Quit();
  }

  const std::string& FileFor(const std::string& name, bool bold) {
    auto key = std::make_pair(name, bold);
    auto it = Files.find(key);
    if (it == Files.end()) it = Files.emplace(key, FontFileFor(name, bold)).first;
    return it->second;
  }

  std::map<std::pair<std::string, int>, std::unique_ptr<TFace>> Faces;
  std::map<std::pair<std::string, bool>, std::string> Files;
};

std::vector<const TGlyphImage*> GlyphsOf(TFace& face, const std::u32string& text) {
  std::vector<const TGlyphImage*> glyphs;
  glyphs.reserve(text.size());
  for (char32_t ch : text) glyphs.push_back(&face.Glyph(ch));
  return glyphs;
}

}  // namespace

int FontLineHeight(const TFontRequest& font) { return TFontEngine::Instance().Face(font).LineHeight(); }

int FontTextWidth(const TFontRequest& font, const std::u32string& text) {
  return RunWidth(GlyphsOf(TFontEngine::Instance().Face(font), text));
}

int FontTextWidth(const TFontRequest& font, const std::string& utf8) { return FontTextWidth(font, Utf8ToCodepoints(utf8)); }

const TTextMask& FontRenderText(const TFontRequest& font, const std::u32string& text) {
  TFontEngine& engine = TFontEngine::Instance();
  TFace& face = engine.Face(font);
  const TUnderlineRows underline = face.Underline();
  ComposeTextMask(GlyphsOf(face, text), face.LineHeight(), font.Underline ? &underline : nullptr, engine.Mask);
  return engine.Mask;
}

const TTextMask& FontRenderText(const TFontRequest& font, const std::string& utf8) {
  return FontRenderText(font, Utf8ToCodepoints(utf8));
}
