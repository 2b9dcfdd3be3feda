/*
 * Carries out canvas drawing by opening a paint area on the device context in each drawing call
 * and handing it colours converted to pixel values. Text becomes a font request plus codepoints,
 * then a mask to blend or a finished cell to copy; lines and shapes go to the raster functions;
 * images are clipped first and copied pixel by pixel. Font, Brush and Pen are read at the moment
 * of the call, so changing them affects later calls only. MoveTo and LineTo share the pen
 * position.
 */
#include "Graphics.h"

#include <algorithm>

#include "FontEngine.h"
#include "PaintArea.h"
#include "Picture.h"
#include "Raster.h"
#include "TextRuns.h"
#include "Win1252.h"

namespace {

// Colour is not part of the request: measuring does not need it, and TextOut passes the ink
// separately.
TFontRequest RequestOf(const TFont& font) {
  TFontRequest request;
  request.Name = font.Name;
  request.Size = font.Size;
  request.Bold = font.Style.Contains(fsBold);
  request.Underline = font.Style.Contains(fsUnderline);
  return request;
}

std::u32string CodepointsOf(const std::string& text) {
  std::u32string result;
  result.reserve(text.size());
  // The cast keeps bytes from 0x80 up positive where char is signed: 0xE9 must arrive as 233, not
  // -23.
  for (char c : text) result.push_back(Win1252ToCodepoint(static_cast<std::uint8_t>(c)));
  return result;
}

int PenWidthOf(const TPen& pen) { return std::max(1, pen.Width); }

}  // namespace

void TCanvas::TextOut(int x, int y, const std::string& text) {
  TPaintArea area(Dc);
  if (!area.Valid() || text.empty()) return;
  const TFontRequest font = RequestOf(Font);
  const std::u32string codepoints = CodepointsOf(text);
  const std::uint32_t ink = ColorToPixel(Font.Color);
  if (Brush.Style == bsClear) {
    const TTextMask& mask = RenderTextRun(font, codepoints);
    for (int my = 0; my < mask.Height; ++my)
      area.BlendSpan(x + mask.Left, y + mask.Top + my,
                     mask.Coverage.data() + static_cast<std::size_t>(my) * mask.Width, mask.Width, ink);
    return;
  }
  // On an opaque background the cell comes out the same every time: it is
  // kept whole, and only coverage reaching past the cell is blended here.
  const TPixelImage& cell = RenderTextCell(font, codepoints, ink, ColorToPixel(Brush.Color));
  const TTextMask& mask = RenderTextRun(font, codepoints);
  for (int cy = 0; cy < cell.Height; ++cy) area.PutRow(x, y + cy, cell.Row(cy), cell.Width);
  for (int my = 0; my < mask.Height; ++my) {
    const std::uint8_t* coverage = mask.Coverage.data() + static_cast<std::size_t>(my) * mask.Width;
    const int row = mask.Top + my;
    // Rows above or below the cell hold nothing but overhanging ink, so they are blended whole.
    if (row < 0 || row >= cell.Height) {
      area.BlendSpan(x + mask.Left, y + row, coverage, mask.Width, ink);
      continue;
    }
    // The parts of the row left and right of the cell.
    const int left = std::clamp(-mask.Left, 0, mask.Width);
    // Ink inside the cell is already in the copied pixels, and blending it again would thicken
    // soft edges. With mask.Left -2, mask.Width 15 and a cell 10 wide, left is 2 and right is 12,
    // so columns 0 to 1 and 12 to 14 are blended. The lower bound of left keeps the two spans from
    // overlapping.
    const int right = std::clamp(cell.Width - mask.Left, left, mask.Width);
    area.BlendSpan(x + mask.Left, y + row, coverage, left, ink);
    area.BlendSpan(x + mask.Left + right, y + row, coverage + right, mask.Width - right, ink);
  }
}

int TCanvas::TextWidth(const std::string& text) const {
  if (text.empty()) return 0;
  return TextRunWidth(RequestOf(Font), CodepointsOf(text));
}

// The text plays no part, so an empty one still has the full line height, while its width is 0.
int TCanvas::TextHeight(const std::string&) const { return FontLineHeight(RequestOf(Font)); }

void TCanvas::MoveTo(int x, int y) { PenPosition = TPoint{x, y}; }

void TCanvas::LineTo(int x, int y) {
  TPaintArea area(Dc);
  const TPoint from = PenPosition;
  // Moved before the validity check, so the position advances even when nothing can be drawn.
  PenPosition = TPoint{x, y};
  if (!area.Valid()) return;
  const int width = PenWidthOf(Pen);
  if (width == 1) {
    RasterThinLine(area, from.X, from.Y, x, y, ColorToPixel(Pen.Color));
  } else {
    RasterWideLine(area, from.X, from.Y, x, y, width, ColorToPixel(Pen.Color));
  }
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) { RoundRect(left, top, right, bottom, 0, 0); }

void TCanvas::RoundRect(int left, int top, int right, int bottom, int w, int h) {
  TPaintArea area(Dc);
  if (!area.Valid()) return;
  const int width = PenWidthOf(Pen);
  const TRoundShape shape = MakeRoundShape(left, top, right, bottom, w, h);
  if (width == 1) {
    RasterRoundShape(area, shape, 1, ColorToPixel(Pen.Color), Brush.Style != bsClear, ColorToPixel(Brush.Color));
    return;
  }
  // A wide pen is centred on the outline of a one-pixel pen.
  const TRoundShape outer = shape.Inset(0.5 - width / 2.0);
  // The division is in floating point to keep half pixels: width 3 gives an inset of -1, width 4
  // one of -1.5.
  RasterRoundShape(area, outer, width, ColorToPixel(Pen.Color), Brush.Style != bsClear, ColorToPixel(Brush.Color));
}

void TCanvas::FillRect(const TRect& r) {
  TPaintArea area(Dc);
  if (Brush.Style == bsClear) return;
  area.FillRect(r.Left, r.Top, r.Right, r.Bottom, ColorToPixel(Brush.Color));
}

TColor TCanvas::Pixels(int x, int y) const {
  TPaintArea area(Dc);
  if (!area.Contains(x, y)) return CLR_INVALID;
  return PixelToColor(area.Get(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  TPaintArea area(Dc);
  area.Put(x, y, ColorToPixel(color));
}

void TCanvas::Draw(int x, int y, const TPicture& picture) { Draw(x, y, picture.Image()); }

void TCanvas::Draw(int x, int y, const TPixelImage& image) {
  TPaintArea area(Dc);
  if (!area.Valid()) return;
  const TRect clip = area.Clip();
  // The clip is shifted into image coordinates: a clip top of 10 with y at 4 starts at image row
  // 6. Without overlap the end is not above the start and the loops do not run.
  const int y0 = std::max(0, clip.Top - y), y1 = std::min(image.Height, clip.Bottom - y);
  const int x0 = std::max(0, clip.Left - x), x1 = std::min(image.Width, clip.Right - x);
  for (int sy = y0; sy < y1; ++sy) {
    const std::uint32_t* row = image.Row(sy);
    for (int sx = x0; sx < x1; ++sx) area.Put(x + sx, y + sy, row[sx]);
  }
}

void TCanvas::StretchDraw(const TRect& r, const TPicture& picture) { StretchDraw(r, picture.Image()); }

void TCanvas::StretchDraw(const TRect& r, const TPixelImage& image) {
  TPaintArea area(Dc);
  const int w = r.Width(), h = r.Height();
  if (!area.Valid() || w <= 0 || h <= 0 || image.Width <= 0 || image.Height <= 0) return;
  const TRect clip = area.Clip();
  const int top = std::max(r.Top, clip.Top), bottom = std::min(r.Bottom, clip.Bottom);
  const int left = std::max(r.Left, clip.Left), right = std::min(r.Right, clip.Right);
  for (int y = top; y < bottom; ++y) {
    // Measured from r.Top rather than the clipped top, so a partly clipped picture keeps its scale
    // and position. As y - r.Top is at most h - 1, the result stays below image.Height: 3 rows
    // stretched to 7 give 6 * 3 / 7 = 2 for the last. The product is 64-bit because it can exceed
    // an int.
    const int sy = static_cast<int>(static_cast<long long>(y - r.Top) * image.Height / h);
    const std::uint32_t* row = image.Row(sy);
    for (int x = left; x < right; ++x) {
      area.Put(x, y, row[static_cast<long long>(x - r.Left) * image.Width / w]);
    }
  }
}

void TCanvas::DrawMasked(int x, int y, const TPixelImage& image, TColor transparent) {
  TPaintArea area(Dc);
  if (!area.Valid()) return;
  const std::uint32_t key = ColorToPixel(transparent);
  const TRect clip = area.Clip();
  const int y0 = std::max(0, clip.Top - y), y1 = std::min(image.Height, clip.Bottom - y);
  const int x0 = std::max(0, clip.Left - x), x1 = std::min(image.Width, clip.Right - x);
  for (int sy = y0; sy < y1; ++sy) {
    const std::uint32_t* row = image.Row(sy);
    for (int sx = x0; sx < x1; ++sx) {
      // All 32 bits are compared, so a pixel that differs from the key only in its top byte is
      // still copied.
      if (row[sx] != key) area.Put(x + sx, y + sy, row[sx]);
    }
  }
}

TRect TCanvas::ClipRect() const { return TPaintArea(Dc).Clip(); }
