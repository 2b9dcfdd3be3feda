/*
 * Ties a device context to a canvas's lifetime; Dc stays null unless GetDC succeeded, which tells
 * the destructor whether to release anything.
 */
#include "UQuizCanvas.h"

#include "UVideoDX.h"

TQuizCanvas::TQuizCanvas(TVideoDX& video) {
  Canvas.Brush.Style = bsClear;
  IDirectDrawSurface7* back = video.GetBackBuffer();
  if (back == nullptr) return;
  HDC dc = nullptr;
  if (back->GetDC(&dc) != DD_OK || dc == nullptr) return;
  Surface = back;
  Dc = dc;
  Canvas.SetHandle(Dc);
}

TQuizCanvas::~TQuizCanvas() {
  if (Dc == nullptr) return;
  Canvas.SetHandle(nullptr);
  Surface->ReleaseDC(Dc);
}
