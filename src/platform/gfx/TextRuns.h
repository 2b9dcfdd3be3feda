#pragma once
// Rendered text runs, kept: the screens write the same strings in the same
// fonts frame after frame, so each is rendered once and then only blended.
// The cache stands above the font engine's interface and serves whichever
// engine the build uses.
#include <string>

#include "FontEngine.h"

// The text rendered in white coverage, exactly as FontRenderText renders it.
// The reference stays valid until the next call.
const TTextMask& RenderTextRun(const TFontRequest& font, const std::u32string& text);
// Advance width of the text, from its kept run when there is one.
int TextRunWidth(const TFontRequest& font, const std::u32string& text);
