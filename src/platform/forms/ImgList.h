#pragma once
// A list of equally sized pictures drawn with a transparent colour.
#include <vector>

#include "Graphics.h"
#include "Picture.h"
#include "Types.h"

class TForm;

class TImageList {
 public:
  // Cells of width x height pixels.
  TImageList(TForm* owner, int width, int height);

  int Width() const { return CellWidth; }
  int Height() const { return CellHeight; }
  int Count() const { return static_cast<int>(Cells.size()); }

  // Adds the picture's cells, with maskColor as the transparent colour, and
  // returns the index of the first one. A picture wider than a cell gives one
  // cell per whole cell width, left to right, each from the top rows; a
  // picture narrower or lower than a cell raises EInvalidOperation
  // "Invalid image size".
  int AddMasked(const TPixelImage& image, TColor maskColor);
  int AddMasked(const TPicture& picture, TColor maskColor) { return AddMasked(picture.Image(), maskColor); }
  void Clear() { Cells.clear(); }

  // Draws cell index with its top-left corner at (x, y), leaving out the
  // transparent pixels. An index outside the list draws nothing.
  void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;

 private:
  struct TCell {
    TPixelImage Image;
    TColor Mask;
  };
  int CellWidth;
  int CellHeight;
  std::vector<TCell> Cells;
};
