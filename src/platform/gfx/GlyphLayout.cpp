/*
 * Merges a run of rendered glyphs into one coverage mask for the whole text. A first pass finds
 * bounds that hold both the cell and all ink, a second repeats the same pen walk to copy the
 * coverage in, and the underline goes on last.
 */
#include "GlyphLayout.h"

#include <algorithm>

int RunWidth(const std::vector<const TGlyphImage*>& glyphs) {
  int width = 0;
  for (const TGlyphImage* g : glyphs) width += g->Advance;
  return width;
}

void ComposeTextMask(const std::vector<const TGlyphImage*>& glyphs, int lineHeight, const TUnderlineRows* underline,
                     TTextMask& mask) {
  mask.CellWidth = RunWidth(glyphs);
  mask.CellHeight = lineHeight;

  // Bounds of the cell and of every glyph's ink.
  int left = 0, top = 0, right = mask.CellWidth, bottom = mask.CellHeight;
  int pen = 0;
  for (const TGlyphImage* g : glyphs) {
    // A glyph without ink still moves the pen but must not stretch the bounds.
    if (g->Width > 0 && g->Height > 0) {
      left = std::min(left, pen + g->OffsetX);
      top = std::min(top, g->OffsetY);
      right = std::max(right, pen + g->OffsetX + g->Width);
      bottom = std::max(bottom, g->OffsetY + g->Height);
    }
    pen += g->Advance;
  }
  mask.Left = left;
  mask.Top = top;
  mask.Width = right - left;
  mask.Height = bottom - top;
  mask.Coverage.assign(static_cast<std::size_t>(mask.Width) * mask.Height, 0);

  pen = 0;
  for (const TGlyphImage* g : glyphs) {
    for (int gy = 0; gy < g->Height; ++gy) {
      // Taking off left and top turns cell coordinates into mask ones: pen 0, OffsetX -2 and left
      // -2 give column 0.
      std::uint8_t* dst = mask.Coverage.data() + static_cast<std::size_t>(g->OffsetY + gy - top) * mask.Width +
                          (pen + g->OffsetX - left);
      const std::uint8_t* src = g->Coverage.data() + static_cast<std::size_t>(gy) * g->Width;
      for (int gx = 0; gx < g->Width; ++gx) dst[gx] = std::max(dst[gx], src[gx]);
    }
    pen += g->Advance;
  }
  if (underline != nullptr) {
    const int first = std::max(underline->Top, top);
    const int last = std::min(underline->Top + underline->Thickness, bottom);
    for (int y = first; y < last; ++y) {
      // Column -left is the cell's left edge, so the line spans the advance width, not overhanging
      // ink.
      std::fill_n(mask.Coverage.begin() + static_cast<std::ptrdiff_t>(y - top) * mask.Width - left, mask.CellWidth,
                  std::uint8_t{255});
    }
  }
}
