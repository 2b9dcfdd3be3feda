#include "ULoginPictures.h"

#include "Graphics.h"

namespace {
// Plain stand-ins drawn here while the program is built without the made pictures.
TPixelImage Drawn(int width, int height, TColor fill, TColor outline) {
  TPixelImage image(width, height, ColorToPixel(clWhite));
  TDeviceContext dc;
  dc.Target = &image;
  TCanvas canvas(&dc);
  canvas.Brush.Color = fill;
  canvas.Pen.Color = outline;
  canvas.RoundRect(1, 1, width - 1, height - 1, 16, 16);
  return image;
}
}  // namespace

TPixelImage LoginPicture(TLoginPicture which) {
  switch (which) {
    case TLoginPicture::Child: return Drawn(90, 108, RGB(255, 214, 170), RGB(120, 70, 30));
    case TLoginPicture::Bubble: return Drawn(221, 70, RGB(255, 250, 200), RGB(150, 140, 60));
    case TLoginPicture::DeveloperLogo: return Drawn(200, 52, RGB(200, 225, 255), RGB(40, 80, 160));
  }
  return {};
}
