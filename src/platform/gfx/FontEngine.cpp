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
#include "SysUtils.h"

namespace {

constexpr unsigned kDotsPerInch = 96;

// One glyph: its coverage with the offset of its top-left corner from the
// pen position at the top of the text cell, and its advance.
struct TGlyph {
  int Advance = 0;
  int OffsetX = 0;
  int OffsetY = 0;
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
};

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
  int UnderlineTop() const { return UnderlineRow; }
  int UnderlineThickness() const { return UnderlineRows; }

  const TGlyph& Glyph(char32_t ch) {
    auto it = Glyphs.find(ch);
    if (it == Glyphs.end()) it = Glyphs.emplace(ch, RenderGlyph(ch)).first;
    return it->second;
  }

 private:
  // SDL_ttf puts the pen origin at column max(0, -minx) of a glyph surface and
  // the ascent line at row max(0, maxy - ascent).
  TGlyph RenderGlyph(char32_t ch) {
    TGlyph glyph;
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
  std::unordered_map<char32_t, TGlyph> Glyphs;
};

// UTF-8 to code points; a broken sequence yields U+FFFD for its first byte.
std::u32string DecodeUtf8(const std::string& text) {
  std::u32string result;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    result.push_back(ok ? cp : U'\uFFFD');
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
  return result;
}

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

int AdvanceWidth(TFace& face, const std::u32string& text) {
  int width = 0;
  for (char32_t ch : text) width += face.Glyph(ch).Advance;
  return width;
}

}  // namespace

int FontLineHeight(const TFontRequest& font) { return TFontEngine::Instance().Face(font).LineHeight(); }

int FontTextWidth(const TFontRequest& font, const std::u32string& text) {
  return AdvanceWidth(TFontEngine::Instance().Face(font), text);
}

int FontTextWidth(const TFontRequest& font, const std::string& utf8) { return FontTextWidth(font, DecodeUtf8(utf8)); }

const TTextMask& FontRenderText(const TFontRequest& font, const std::u32string& text) {
  TFontEngine& engine = TFontEngine::Instance();
  TFace& face = engine.Face(font);
  TTextMask& mask = engine.Mask;
  mask.CellWidth = AdvanceWidth(face, text);
  mask.CellHeight = face.LineHeight();

  // Bounds of the cell and of every glyph's ink.
  int left = 0, top = 0, right = mask.CellWidth, bottom = mask.CellHeight;
  int pen = 0;
  for (char32_t ch : text) {
    const TGlyph& g = face.Glyph(ch);
    if (g.Width > 0 && g.Height > 0) {
      left = std::min(left, pen + g.OffsetX);
      top = std::min(top, g.OffsetY);
      right = std::max(right, pen + g.OffsetX + g.Width);
      bottom = std::max(bottom, g.OffsetY + g.Height);
    }
    pen += g.Advance;
  }
  mask.Left = left;
  mask.Top = top;
  mask.Width = right - left;
  mask.Height = bottom - top;
  mask.Coverage.assign(static_cast<std::size_t>(mask.Width) * mask.Height, 0);

  pen = 0;
  for (char32_t ch : text) {
    const TGlyph& g = face.Glyph(ch);
    for (int gy = 0; gy < g.Height; ++gy) {
      std::uint8_t* dst = mask.Coverage.data() + static_cast<std::size_t>(g.OffsetY + gy - top) * mask.Width +
                          (pen + g.OffsetX - left);
      const std::uint8_t* src = g.Coverage.data() + static_cast<std::size_t>(gy) * g.Width;
      for (int gx = 0; gx < g.Width; ++gx) dst[gx] = std::max(dst[gx], src[gx]);
    }
    pen += g.Advance;
  }
  if (font.Underline) {
    const int first = std::max(face.UnderlineTop(), top);
    const int last = std::min(face.UnderlineTop() + face.UnderlineThickness(), bottom);
    for (int y = first; y < last; ++y) {
      std::fill_n(mask.Coverage.begin() + static_cast<std::ptrdiff_t>(y - top) * mask.Width - left, mask.CellWidth,
                  std::uint8_t{255});
    }
  }
  return mask;
}

const TTextMask& FontRenderText(const TFontRequest& font, const std::string& utf8) {
  return FontRenderText(font, DecodeUtf8(utf8));
}
