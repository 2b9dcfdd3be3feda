#pragma once
// Rendered text runs, kept: the screens write the same strings in the same
// fonts frame after frame, so each is rendered once and then only blended.
// The cache stands above the font engine's interface and serves whichever
// engine the build uses.
#include <string>

#include "FontEngine.h"
#include "Types.h"

// The text rendered in white coverage, exactly as FontRenderText renders it.
// The reference stays valid until the next call.
const TTextMask& RenderTextRun(const TFontRequest& font, const std::u32string& text);
// Advance width of the text, from its kept run when there is one.
int TextRunWidth(const TFontRequest& font, const std::u32string& text);
// The text's cell (CellWidth x CellHeight) filled with background and the
// run's coverage inside the cell blended in ink: exactly what filling the
// cell and writing the text on it gives there. For text on an opaque
// background, drawn frame after frame. The reference stays valid until the
// next call.
const TPixelImage& RenderTextCell(const TFontRequest& font, const std::u32string& text, std::uint32_t ink,
                                  std::uint32_t background);
