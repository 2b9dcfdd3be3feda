#pragma once
// The canvas and its drawing tools: a canvas draws on the image of a device
// context with a font, a brush and a pen, the way the game's windows and
// surfaces expect. Texts are Windows-1252 bytes.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "Types.h"

class TPicture;

// Value returned by Pixels() for a point outside the drawing area.
constexpr TColor CLR_INVALID = 0xFFFFFFFF;

enum TFontStyle { fsBold, fsUnderline };

// A small set of font styles: Font.Style = {fsBold, fsUnderline}.
class TFontStyles {
 public:
  TFontStyles() = default;
  TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle s : styles) Include(s);
  }
  bool Contains(TFontStyle s) const { return (Bits & Bit(s)) != 0; }
  void Include(TFontStyle s) { Bits |= Bit(s); }
  void Exclude(TFontStyle s) { Bits &= ~Bit(s); }
  friend bool operator==(const TFontStyles&, const TFontStyles&) = default;

 private:
  static unsigned Bit(TFontStyle s) { return 1u << static_cast<unsigned>(s); }
  unsigned Bits = 0;
};

// Face name, size in points (96 dots per inch), style and text colour.
struct TFont {
  std::string Name = "MS Sans Serif";
  int Size = 8;
  TFontStyles Style;
  TColor Color = clWindowText;
};

enum TBrushStyle { bsSolid, bsClear };

// Fill of shapes and the background of text: solid in Color, or none.
struct TBrush {
  TBrushStyle Style = bsSolid;
  TColor Color = clWhite;
};

// Outline of shapes and lines; a width below 1 draws one pixel wide.
struct TPen {
  int Width = 1;
  TColor Color = clBlack;
};

// Draws on the image of a device context. Coordinates are relative to the
// context's origin and drawing stays inside its clip rectangle and image.
// Without a handle every drawing call does nothing.
class TCanvas {
 public:
  TCanvas() = default;
  explicit TCanvas(HDC dc) : Dc(dc) {}

  TFont Font;
  TBrush Brush;
  TPen Pen;

  void SetHandle(HDC dc) { Dc = dc; }
  HDC Handle() const { return Dc; }

  // Writes text with the top-left corner of its cell at (x, y). A solid
  // brush fills the cell (TextWidth x TextHeight) first; a clear one leaves
  // the background alone.
  void TextOut(int x, int y, const std::string& text);
  // Advance width of the text in the current font.
  int TextWidth(const std::string& text) const;
  // Line height of the current font (ascent plus descent).
  int TextHeight(const std::string& text) const;

  void MoveTo(int x, int y);
  // A line from the pen position to (x, y), which becomes the pen position.
  // One pixel wide it leaves out the end point; wider it has round ends.
  void LineTo(int x, int y);
  TPoint PenPos() const { return PenPosition; }

  // Outline in the pen, inside filled with the brush unless it is clear.
  // Right and bottom are exclusive.
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // As Rectangle, with corners rounded by ellipses of w x h pixels.
  void RoundRect(int left, int top, int right, int bottom, int w, int h);
  // Fills the rectangle with the brush (nothing with a clear brush).
  void FillRect(const TRect& r);

  // The colour at (x, y), or CLR_INVALID outside the drawing area.
  TColor Pixels(int x, int y) const;
  // Sets one pixel; points outside the drawing area are ignored.
  void SetPixel(int x, int y, TColor color);

  // Copies a picture at its own size with its top-left corner at (x, y).
  void Draw(int x, int y, const TPicture& picture);
  void Draw(int x, int y, const TPixelImage& image);
  // Copies a picture stretched (nearest pixel) to fill the rectangle.
  void StretchDraw(const TRect& r, const TPicture& picture);
  void StretchDraw(const TRect& r, const TPixelImage& image);
  // Copies an image, leaving out its pixels of the transparent colour.
  void DrawMasked(int x, int y, const TPixelImage& image, TColor transparent);

  // The drawing area in canvas coordinates.
  TRect ClipRect() const;

 private:
  HDC Dc = nullptr;
  TPoint PenPosition;
};
