#include "ULoginPictures.h"

#include "BmpCodec.h"
#include "Classes.h"
#include "Graphics.h"
#include "SysUtils.h"

#ifdef NUMBRINA_HAS_LOGIN_PICTURES
#include "LoginPictures.h"
#endif

namespace {

struct TPictureSpec {
  const char* FileName;
  int Width, Height;
  TColor Fill, Outline;
};

TPictureSpec Spec(TLoginPicture which) {
  switch (which) {
    case TLoginPicture::Child: return {"Child.bmp", 90, 108, RGB(255, 214, 170), RGB(120, 70, 30)};
    case TLoginPicture::Bubble: return {"Bubble.bmp", 221, 70, RGB(255, 250, 200), RGB(150, 140, 60)};
    case TLoginPicture::DeveloperLogo: break;
  }
  return {"DevLogo.bmp", 200, 52, RGB(200, 225, 255), RGB(40, 80, 160)};
}

// A rounded block in the picture's colours on white.
TPixelImage StandIn(const TPictureSpec& spec) {
  TPixelImage image(spec.Width, spec.Height, ColorToPixel(clWhite));
  TDeviceContext dc;
  dc.Target = &image;
  TCanvas canvas(&dc);
  canvas.Brush.Color = spec.Fill;
  canvas.Pen.Color = spec.Outline;
  canvas.RoundRect(1, 1, spec.Width - 1, spec.Height - 1, 16, 16);
  return image;
}

}  // namespace

TPixelImage StoredLoginPicture(TLoginPicture which) {
  const TPictureSpec spec = Spec(which);
#ifdef NUMBRINA_HAS_LOGIN_PICTURES
  std::size_t size = 0;
  if (const unsigned char* bytes = LoginPicture(spec.FileName, size)) {
    try {
      TMemoryStream stream(bytes, size);
      return ReadBmp(stream);
    } catch (const Exception&) {
      // A picture the build made wrongly: the stand-in shows instead.
    }
  }
#endif
  return StandIn(spec);
}
