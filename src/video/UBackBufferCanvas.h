#pragma once
// A canvas on the presenter's current back buffer, for writing text and
// shapes over a composed frame. The device context is obtained when the
// canvas is made and given back when it goes, to the back buffer fetched
// again then, so that it is returned even when drawing raises an error.
#include "DDraw.h"
#include "Graphics.h"

class TVideoDX;

class TBackBufferCanvas {
 public:
  explicit TBackBufferCanvas(TVideoDX& video);
  ~TBackBufferCanvas();
  TBackBufferCanvas(const TBackBufferCanvas&) = delete;
  TBackBufferCanvas& operator=(const TBackBufferCanvas&) = delete;

  // False when there is no back buffer or its device context cannot be
  // obtained (for example while the surface memory is lost): nothing may be
  // drawn then.
  bool Ready() const { return Dc != nullptr; }

  TCanvas Canvas;

 private:
  TVideoDX& Video;
  HDC Dc = nullptr;
};
