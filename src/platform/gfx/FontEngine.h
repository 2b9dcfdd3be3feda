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

// Text rendered in one font: coverage 0..255 per pixel, Width x Height,
// rows top-down; row 0 is the top of the text cell.
struct TTextMask {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
};

// Line height (ascent plus descent) in pixels.
int FontLineHeight(const TFontRequest& font);
// Advance width of UTF-8 text in pixels.
int FontTextWidth(const TFontRequest& font, const std::string& utf8);
// The text's cell, TextWidth x line height, with the glyphs' coverage. The
// reference stays valid until the next call.
const TTextMask& FontRenderText(const TFontRequest& font, const std::string& utf8);
