#pragma once
// Faces found through fontconfig by a fixed substitute table, opened with
// SDL2_ttf at 96 dots per inch, and text rendered to coverage masks. One
// engine serves every canvas; it keeps opened faces and recently rendered
// texts so per-frame text is cheap.
#include <cstdint>
#include <string>
#include <vector>

// The font file that stands for a face name and weight. Unknown names fall
// back to the face that stands for "Arial". Throws Exception naming the
// substitute face when it is not installed.
std::string FontFileFor(const std::string& faceName, bool bold);

// What a font is asked for.
struct TFontRequest {
  std::string Name;
  int Size = 8;  // points
  bool Bold = false;
  bool Underline = false;
};

// Text rendered in one font. Its cell is CellWidth (the advance width) x
// CellHeight (the line height) with (0, 0) at the cell's top-left corner; the
// coverage (0..255 per pixel, rows top-down) spans Width x Height pixels from
// (Left, Top) in cell coordinates, so ink beyond the cell is kept.
struct TTextMask {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
  int Left = 0;
  int Top = 0;
  int CellWidth = 0;
  int CellHeight = 0;
};

// Line height (ascent plus descent) in pixels.
int FontLineHeight(const TFontRequest& font);
// Advance width of text in pixels.
int FontTextWidth(const TFontRequest& font, const std::string& utf8);
int FontTextWidth(const TFontRequest& font, const std::u32string& text);
// The text rendered in white coverage. The reference stays valid until the
// next call.
const TTextMask& FontRenderText(const TFontRequest& font, const std::string& utf8);
const TTextMask& FontRenderText(const TFontRequest& font, const std::u32string& text);
