/*
 * Borrows the back buffer's device context for the object's lifetime; when either step fails, Dc
 * stays null and the destructor returns nothing.
 */
#include "UBackBufferCanvas.h"

#include "UVideoDX.h"

TBackBufferCanvas::TBackBufferCanvas(TVideoDX& video) : Video(video) {
  IDirectDrawSurface7* back = Video.GetBackBuffer();
  if (back == nullptr) return;
  HDC dc = nullptr;
  if (back->GetDC(&dc) != DD_OK || dc == nullptr) return;
  Dc = dc;
  Canvas.SetHandle(Dc);
}

TBackBufferCanvas::~TBackBufferCanvas() {
  if (Dc == nullptr) return;
  // The canvas lets go of the context before the surface takes it back.
  Canvas.SetHandle(nullptr);
  if (IDirectDrawSurface7* back = Video.GetBackBuffer()) back->ReleaseDC(Dc);
}
