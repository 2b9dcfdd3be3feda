/*
 * Draws the icon of a message box into a new image. MessageIconImage fills the image with the
 * button face colour, puts a canvas on it and lets the type choose a shape and then the sign laid
 * over it. The helpers share that canvas and leave its brush, pen and font changed, so each sets
 * what it draws with.
 */
#include "MessageIcons.h"

#include "Graphics.h"

namespace {

constexpr int Size = MessageIconSize;

void Disc(TCanvas& canvas, TColor fill, TColor outline) {
  canvas.Brush = {bsSolid, fill};
  canvas.Pen = {1, outline};
  // The corner ellipses are as wide and high as the box itself, 30 pixels, which makes the rounded
  // rectangle a circle.
  canvas.RoundRect(1, 1, Size - 1, Size - 1, Size - 2, Size - 2);
}

// A bold sign centred on the icon.
void Sign(TCanvas& canvas, const char* sign, TColor color, int dy) {
  canvas.Font.Name = "Arial";
  canvas.Font.Size = 16;
  canvas.Font.Style = {fsBold};
  canvas.Font.Color = color;
  canvas.Brush.Style = bsClear;
  canvas.TextOut((Size - canvas.TextWidth(sign)) / 2, (Size - canvas.TextHeight(sign)) / 2 + dy, sign);
}

void Cross(TCanvas& canvas) {
  canvas.Pen = {4, clWhite};
  canvas.MoveTo(11, 11);
  canvas.LineTo(21, 21);
  canvas.MoveTo(21, 11);
  canvas.LineTo(11, 21);
}

// A triangle standing on its base, filled row by row, with a dark edge.
void Triangle(TCanvas& canvas, TColor fill, TColor edge) {
  constexpr int top = 2, bottom = Size - 3, middle = Size / 2;
  for (int y = top; y <= bottom; ++y) {
    // Half the row's width grows from 0 at the tip to 15 at the base: row 11 gives 9 * 15 / 27 =
    // 5, so columns 11 to 21 are filled.
    const int half = (y - top) * (middle - 1) / (bottom - top);
    canvas.Brush = {bsSolid, fill};
    canvas.FillRect({middle - half, y, middle + half + 1, y + 1});
    canvas.SetPixel(middle - half, y, edge);
    canvas.SetPixel(middle + half, y, edge);
  }
  canvas.Brush = {bsSolid, edge};
  canvas.FillRect({middle - (middle - 1), bottom, middle + middle, bottom + 1});
}

}  // namespace

TPixelImage MessageIconImage(TMsgDlgType type) {
  if (type == mtCustom) return {};
  TPixelImage image(Size, Size, ColorToPixel(clBtnFace));
  TDeviceContext dc(&image);
  TCanvas canvas(&dc);
  switch (type) {
    case mtError:
      Disc(canvas, RGB(208, 32, 32), RGB(128, 0, 0));
      Cross(canvas);
      break;
    case mtWarning:
      Triangle(canvas, RGB(255, 204, 0), RGB(128, 96, 0));
      // Moved 3 pixels down from the centre, towards the wider part of the triangle.
      Sign(canvas, "!", clBlack, 3);
      break;
    case mtInformation:
      Disc(canvas, RGB(32, 96, 208), RGB(0, 48, 128));
      Sign(canvas, "i", clWhite, 0);
      break;
    default:
      Disc(canvas, RGB(40, 160, 72), RGB(0, 96, 32));
      Sign(canvas, "?", clWhite, 0);
      break;
  }
  return image;
}
