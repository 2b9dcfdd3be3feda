/*
 * Cuts a picture into cells of one fixed size, each stored with its own transparent colour, and
 * draws a cell by its index through the canvas's masked drawing.
 */
#include "ImgList.h"

#include "SysUtils.h"

TImageList::TImageList(TForm*, int width, int height) : CellWidth(width), CellHeight(height) {}

int TImageList::AddMasked(const TPixelImage& image, TColor maskColor) {
  if (image.Width < CellWidth || image.Height < CellHeight || CellWidth <= 0 || CellHeight <= 0)
    throw EInvalidOperation("Invalid image size");
  int first = Count();
  // A remainder narrower than a cell is dropped: a picture 40 pixels wide with 16 pixel cells
  // gives two, from 0 and 16.
  for (int left = 0; left + CellWidth <= image.Width; left += CellWidth) {
    TPixelImage cell(CellWidth, CellHeight);
    for (int y = 0; y < CellHeight; ++y)
      for (int x = 0; x < CellWidth; ++x) cell.At(x, y) = image.At(left + x, y);
    Cells.push_back({std::move(cell), maskColor});
  }
  return first;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index, bool) const {
  if (index < 0 || index >= Count()) return;
  const TCell& cell = Cells[static_cast<std::size_t>(index)];
  canvas.DrawMasked(x, y, cell.Image, cell.Mask);
}
