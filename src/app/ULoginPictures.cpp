/*
 * Supplies each login picture as pixels. Describe maps the picture to a file name, a size and two
 * colours. Where the build carries pictures, the name finds the BMP bytes to decode; a picture
 * that is not found, or raises an Exception while being read, falls through to the block drawn by
 * StandIn.
 */
#include "ULoginPictures.h"

#include <iostream>

#include "BmpCodec.h"
#include "Classes.h"
#include "Graphics.h"
#include "SysUtils.h"

#ifdef NUMBRINA_HAS_LOGIN_PICTURES
#include "LoginPictures.h"
#endif

namespace {

struct TStoredPicture {
  const char* FileName;
  int Width, Height;
  TColor Fill, Outline;
};

TStoredPicture Describe(TLoginPicture which) {
  switch (which) {
    case TLoginPicture::Child: return {"Child.bmp", 90, 108, RGB(255, 214, 170), RGB(120, 70, 30)};
    case TLoginPicture::Bubble: return {"Bubble.bmp", 221, 70, RGB(255, 250, 200), RGB(150, 140, 60)};
    case TLoginPicture::DeveloperLogo: break;
  }
  // DeveloperLogo breaks out of the switch to here, so the function returns a value on every path.
  return {"DevLogo.bmp", 200, 52, RGB(200, 225, 255), RGB(40, 80, 160)};
}

// A rounded block in the picture's colours on white.
TPixelImage StandIn(const TStoredPicture& picture) {
  TPixelImage image(picture.Width, picture.Height, ColorToPixel(clWhite));
  TDeviceContext dc;
  dc.Target = &image;
  TCanvas canvas(&dc);
  canvas.Brush.Color = picture.Fill;
  canvas.Pen.Color = picture.Outline;
  // Inset by one pixel: the 221 by 70 bubble gets the corners (1, 1) and (220, 69).
  canvas.RoundRect(1, 1, picture.Width - 1, picture.Height - 1, 16, 16);
  return image;
}

}  // namespace

TPixelImage StoredLoginPicture(TLoginPicture which) {
  const TStoredPicture picture = Describe(which);
#ifdef NUMBRINA_HAS_LOGIN_PICTURES
  std::size_t size = 0;
  if (const unsigned char* bytes = LoginPicture(picture.FileName, size)) {
    try {
      TMemoryStream stream(bytes, size);
      return ReadBmp(stream);
    } catch (const Exception& error) {
      // A picture the build made wrongly: say so, and show the stand-in.
      std::cerr << "numbrina: stored picture " << picture.FileName << ": " << error.Message() << '\n';
    }
  }
#endif
  return StandIn(picture);
}
