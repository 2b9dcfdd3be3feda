#pragma once
// Laying rendered glyphs out into a text mask, shared by the font engines.
#include <cstdint>
#include <vector>

#include "FontEngine.h"

// One rendered glyph: its coverage (rows top-down) with the offset of its
// top-left corner from the pen position on the top line of the text cell,
// and its advance in whole pixels.
struct TGlyphImage {
  int Advance = 0;
  int OffsetX = 0;
  int OffsetY = 0;
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
};

// The rows an underline covers, from the cell's top.
struct TUnderlineRows {
  int Top = 0;
  int Thickness = 1;
};

// The advance width of a run of glyphs.
int RunWidth(const std::vector<const TGlyphImage*>& glyphs);

// Lays the glyphs out one after the other from pen position 0 (advances added
// up, no kerning) in a cell lineHeight high, overlapping coverage kept at its
// highest, and draws the underline across the cell when one is given.
void ComposeTextMask(const std::vector<const TGlyphImage*>& glyphs, int lineHeight, const TUnderlineRows* underline,
                     TTextMask& mask);
