#pragma once
// A canvas on the presenter's current back buffer for one screen's texts.
// The device context is obtained when the canvas is made and given back when
// it goes (also when drawing raises an error). Without a back buffer, or when
// its device context cannot be obtained, the canvas has no handle: the screen
// runs its steps as usual but nothing is drawn.
#include "DDraw.h"
#include "Graphics.h"

class TVideoDX;

class TQuizCanvas {
 public:
  // The brush is clear, so that text has no background box.
  explicit TQuizCanvas(TVideoDX& video);
  ~TQuizCanvas();
  TQuizCanvas(const TQuizCanvas&) = delete;
  TQuizCanvas& operator=(const TQuizCanvas&) = delete;

  TCanvas Canvas;

 private:
  IDirectDrawSurface7* Surface = nullptr;
  HDC Dc = nullptr;
};
