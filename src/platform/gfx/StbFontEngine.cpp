// The stb_truetype font engine. Sizes and metrics are computed in the
// fixed-point units the native engine's rasteriser uses (16.16 scales, 26.6
// pixel positions), so line heights, ascents and advances come out the same:
//  - the nominal size is points * 64 * 96 / 72 in 26.6, rounded as the
//    rasteriser rounds it;
//  - line metrics scale the face's ascender and descender by that size and
//    round up to whole pixels;
//  - glyphs of a TrueType face that asks for whole pixels per em (head flag 3)
//    are scaled by the rounded size; other faces by the nominal one;
//  - an advance is the scaled advance rounded to the nearest pixel.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Classes.h"
#include "GlyphLayout.h"
#include "StbFontEngine.h"
#include "SysUtils.h"

namespace {

constexpr long kDotsPerInch = 96;

// 16.16 multiplication and division, rounding to nearest (halves away from zero).
long MulFix(long a, long b) {
  const long long product = static_cast<long long>(a) * b;
  const long long magnitude = (product < 0 ? -product : product) + 0x8000;
  return static_cast<long>(product < 0 ? -(magnitude >> 16) : (magnitude >> 16));
}

long DivFix(long a, long b) {
  const bool negative = (a < 0) != (b < 0);
  const long long na = a < 0 ? -static_cast<long long>(a) : a;
  const long long nb = b < 0 ? -static_cast<long long>(b) : b;
  const long long q = nb == 0 ? 0x7FFFFFFF : ((na << 16) + (nb >> 1)) / nb;
  return static_cast<long>(negative ? -q : q);
}

// 26.6 to whole pixels.
int Ceil26(long v) { return static_cast<int>((v + 63) >> 6); }
int Floor26(long v) { return static_cast<int>(v >> 6); }
int Round26(long v) { return static_cast<int>((v + 32) >> 6); }

// Big-endian fields of the font's tables, read within the file's bounds.
class TFontTables {
 public:
  explicit TFontTables(const std::vector<std::uint8_t>& data) : Data(data) {}
  // Offset of a table, or 0 when the font has none.
  unsigned Find(const stbtt_fontinfo& info, const char* tag) const {
    return stbtt__find_table(const_cast<std::uint8_t*>(Data.data()), static_cast<stbtt_uint32>(info.fontstart), tag);
  }
  std::uint16_t U16(unsigned offset) const {
    if (offset == 0 || offset + 2 > Data.size()) return 0;
    return static_cast<std::uint16_t>((Data[offset] << 8) | Data[offset + 1]);
  }
  std::int16_t I16(unsigned offset) const { return static_cast<std::int16_t>(U16(offset)); }

 private:
  const std::vector<std::uint8_t>& Data;
};

// One face file, read whole and kept for the run.
class TFaceFile {
  std::vector<std::uint8_t> Bytes;  // first: the font info points into it

 public:
  explicit TFaceFile(const std::string& file) : Bytes(ReadWholeFile(file)) {
    const int start = Bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(Bytes.data(), 0);
    if (start < 0 || !stbtt_InitFont(&Info, Bytes.data(), start)) {
      throw Exception("Cannot open font " + file + ": not a font file");
    }
    const TFontTables tables(Bytes);
    const unsigned head = tables.Find(Info, "head");
    UnitsPerEm = tables.U16(head + 18);
    if (UnitsPerEm == 0) throw Exception("Cannot open font " + file + ": no units per em");
    WholePixelsPerEm = tables.Find(Info, "glyf") != 0 && (tables.U16(head + 16) & 8) != 0;
    const unsigned hhea = tables.Find(Info, "hhea");
    Ascender = tables.I16(hhea + 4);
    Descender = tables.I16(hhea + 6);
    if (Ascender == 0 && Descender == 0) {
      const unsigned os2 = tables.Find(Info, "OS/2");
      Ascender = tables.I16(os2 + 68);
      Descender = tables.I16(os2 + 70);
    }
    const unsigned post = tables.Find(Info, "post");
    UnderlinePosition = tables.I16(post + 8) - tables.I16(post + 10) / 2;
    UnderlineThickness = tables.I16(post + 10);
  }

  stbtt_fontinfo Info{};
  long UnitsPerEm = 0;
  bool WholePixelsPerEm = false;
  long Ascender = 0;
  long Descender = 0;
  long UnderlinePosition = 0;
  long UnderlineThickness = 0;
};

// One face at one size: its line metrics and rendered glyphs.
class TFace {
 public:
  TFace(const TFaceFile& file, int points) : File(file) {
    const long nominal = (points * 64L * kDotsPerInch + 36) / 72;  // 26.6 pixels per em
    const long lineScale = DivFix(nominal, file.UnitsPerEm);
    Ascent = Ceil26(MulFix(file.Ascender, lineScale));
    Height = Ceil26(MulFix(file.Ascender - file.Descender, lineScale));
    const int underlineOffset = Floor26(MulFix(file.UnderlinePosition, lineScale));
    UnderlineRow = Ascent - underlineOffset - 1;
    UnderlineRows = std::max(1, Floor26(MulFix(file.UnderlineThickness, lineScale)));

    const long glyphPpem = file.WholePixelsPerEm ? ((nominal + 32) >> 6) << 6 : nominal;
    GlyphScale = DivFix(glyphPpem, file.UnitsPerEm);
    PixelsPerUnit = static_cast<float>(glyphPpem) / 64.0f / static_cast<float>(file.UnitsPerEm);
  }

  int LineHeight() const { return Height; }
  int Baseline() const { return Ascent; }
  TUnderlineRows Underline() const { return {UnderlineRow, UnderlineRows}; }

  const TGlyphImage& Glyph(char32_t ch) {
    auto it = Glyphs.find(ch);
    if (it == Glyphs.end()) it = Glyphs.emplace(ch, RenderGlyph(ch)).first;
    return it->second;
  }

 private:
  TGlyphImage RenderGlyph(char32_t ch) const {
    const stbtt_fontinfo* info = &File.Info;
    const int index = stbtt_FindGlyphIndex(info, static_cast<int>(ch));
    TGlyphImage glyph;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    glyph.Advance = Round26(MulFix(advance, GlyphScale));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, index, PixelsPerUnit, PixelsPerUnit, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return glyph;
    glyph.OffsetX = x0;
    glyph.OffsetY = Ascent + y0;
    glyph.Width = x1 - x0;
    glyph.Height = y1 - y0;
    glyph.Coverage.assign(static_cast<std::size_t>(glyph.Width) * glyph.Height, 0);
    stbtt_MakeGlyphBitmap(info, glyph.Coverage.data(), glyph.Width, glyph.Height, glyph.Width, PixelsPerUnit,
                          PixelsPerUnit, index);
    return glyph;
  }

  const TFaceFile& File;
  int Ascent = 0;
  int Height = 0;
  int UnderlineRow = 0;
  int UnderlineRows = 1;
  long GlyphScale = 0;
  float PixelsPerUnit = 0;
  std::unordered_map<char32_t, TGlyphImage> Glyphs;
};

std::vector<const TGlyphImage*> GlyphsOf(TFace& face, const std::u32string& text) {
  std::vector<const TGlyphImage*> glyphs;
  glyphs.reserve(text.size());
  for (char32_t ch : text) glyphs.push_back(&face.Glyph(ch));
  return glyphs;
}

}  // namespace

struct TStbFontEngine::TImpl {
  TFileLookup Lookup;
  std::map<std::pair<std::string, bool>, std::string> FileNames;
  std::map<std::string, std::unique_ptr<TFaceFile>> Files;
  std::map<std::pair<std::string, int>, std::unique_ptr<TFace>> Faces;
  TTextMask Mask;

  const std::string& FileNameFor(const std::string& name, bool bold) {
    auto key = std::make_pair(name, bold);
    auto it = FileNames.find(key);
    if (it == FileNames.end()) it = FileNames.emplace(key, Lookup(name, bold)).first;
    return it->second;
  }

  TFace& Face(const TFontRequest& request) {
    const int points = std::max(1, request.Size);
    const std::string& fileName = FileNameFor(request.Name, request.Bold);
    auto key = std::make_pair(fileName, points);
    auto face = Faces.find(key);
    if (face != Faces.end()) return *face->second;
    auto file = Files.find(fileName);
    if (file == Files.end()) file = Files.emplace(fileName, std::make_unique<TFaceFile>(fileName)).first;
    return *Faces.emplace(key, std::make_unique<TFace>(*file->second, points)).first->second;
  }
};

TStbFontEngine::TStbFontEngine(TFileLookup lookup) : FImpl(std::make_unique<TImpl>()) {
  FImpl->Lookup = std::move(lookup);
}

TStbFontEngine::~TStbFontEngine() = default;

int TStbFontEngine::LineHeight(const TFontRequest& font) { return FImpl->Face(font).LineHeight(); }

int TStbFontEngine::Ascent(const TFontRequest& font) { return FImpl->Face(font).Baseline(); }

int TStbFontEngine::TextWidth(const TFontRequest& font, const std::u32string& text) {
  return RunWidth(GlyphsOf(FImpl->Face(font), text));
}

const TTextMask& TStbFontEngine::RenderText(const TFontRequest& font, const std::u32string& text) {
  TFace& face = FImpl->Face(font);
  const TUnderlineRows underline = face.Underline();
  ComposeTextMask(GlyphsOf(face, text), face.LineHeight(), font.Underline ? &underline : nullptr, FImpl->Mask);
  return FImpl->Mask;
}
