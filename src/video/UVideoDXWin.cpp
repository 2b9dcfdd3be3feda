/*
 * Composes frames on an off-screen back buffer and copies them to the window's place on the
 * primary surface. Draw and DrawAll both end in CopyToBackBuffer, one with a colour key and one
 * without. That method and Flip try again while the blitter is busy and turn to RestoreAll when a
 * surface was lost. SetOrigin and SetSize change the values from which Flip computes its
 * rectangles at each call.
 */
#include "UVideoDXWin.h"

#include "SysUtils.h"
#include "USurfaceDX.h"

namespace {

std::string RectanglePair(const TRect& d, const TRect& s) {
  return "D= [" + IntToStr(d.Left) + "," + IntToStr(d.Top) + "][" + IntToStr(d.Right) + "," +
         IntToStr(d.Bottom) + "] S= [" + IntToStr(s.Left) + "," + IntToStr(s.Top) + "][" +
         IntToStr(s.Right) + "," + IntToStr(s.Bottom) + "]";
}

}  // namespace

TVideoDXWin::TVideoDXWin(TLog** log, HWND window, std::uint16_t width, std::uint16_t height,
                         std::int32_t x, std::int32_t y, HRESULT& result)
    : TVideoDX(log, window, width, height, result) {
  // Set before the result is tested, so the origin holds even for a device that is built only in
  // part.
  SetOrigin(x, y);
  if (result != DD_OK) return;
  // Build uses DirectDraw without testing it, so it may run only after the base constructor
  // reported DD_OK.
  result = Build(window);
  if (result != DD_OK) return;
  AddLine("UVideoDXWin [CREATE]");
  AddLine(kLogRuleEquals);
}

// Steps after the DirectDraw object; the first failing step's code ends them.
HRESULT TVideoDXWin::Build(HWND window) {
  // DirectDraw wants the cooperative level set before any surface is created.
  HRESULT result = DirectDraw->SetCooperativeLevel(window, DDSCL_NORMAL);
  if (result != DD_OK) return result;

  DDSURFACEDESC2 primaryDesc;
  primaryDesc.dwSize = DDSURFACEDESC2::RecordSize;
  // Only the capabilities are given, because the primary surface takes its size from the display
  // mode.
  primaryDesc.dwFlags = DDSD_CAPS;
  primaryDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  if ((result = DirectDraw->CreateSurface(&primaryDesc, Primary.Receive(), nullptr)) != DD_OK)
    return result;
  // The clipper follows the visible part of the window, so Flip does not paint over other windows
  // lying in front of it.
  if ((result = DirectDraw->CreateClipper(0, Clipper.Receive(), nullptr)) != DD_OK) return result;
  if ((result = Clipper->SetHWnd(0, window)) != DD_OK) return result;
  if ((result = Primary->SetClipper(Clipper.Get())) != DD_OK) return result;
  DDPIXELFORMAT format;
  format.dwSize = DDPIXELFORMAT::RecordSize;
  if ((result = Primary->GetPixelFormat(&format)) != DD_OK) return result;
  return CreateBackBuffer();
}

TVideoDXWin::~TVideoDXWin() {
  // This must come while DirectDraw is still held, since ReleaseBackBuffer does nothing without
  // it. The base destructor releases the primary surface and DirectDraw afterwards.
  ReleaseBackBuffer();
  AddLine(kLogRuleEquals);
  AddLine("UVideoDXWin [DESTROY]");
}

HRESULT TVideoDXWin::CreateBackBuffer() {
  if (!DirectDraw) return DDERR_INVALIDOBJECT;
  // No kind of memory is asked for, so DirectDraw chooses; AddSurface, in contrast, asks for
  // system memory.
  DDSURFACEDESC2 desc = OffscreenDesc(Width, Height, 0);
  return DirectDraw->CreateSurface(&desc, BackBuffer.Receive(), nullptr);
}

HRESULT TVideoDXWin::MissingSurface() {
  LogError(DDERR_INVALIDOBJECT);
  return DDERR_INVALIDOBJECT;
}

HRESULT TVideoDXWin::Flip() {
  if (!Primary || !BackBuffer) return MissingSurface();
  // With the origin at (100, 50) and a size of 640 x 480 the target is 100, 50 to 740, 530. The
  // right and bottom edges are the first column and row left out.
  const TRect dest{OriginX, OriginY, OriginX + Width, OriginY + Height};
  const TRect source{0, 0, Width, Height};
  for (;;) {
    const HRESULT result = Primary->Blt(&dest, BackBuffer.Get(), &source, 0, nullptr);
    if (result == DD_OK) return DD_OK;
    LogError(result);
    // After a restore the next frame shows the picture.
    if (result == DDERR_SURFACELOST) return RestoreAll();
    if (result != DDERR_WASSTILLDRAWING) return result;
  }
}

HRESULT TVideoDXWin::CopyToBackBuffer(const char* operation, const TRect& dest,
                                      TSurfaceDX& surface, const TRect& source, bool keyed) {
  for (;;) {
    DDBLTFX fx;
    fx.dwSize = DDBLTFX::RecordSize;
    fx.ddckSrcColorkey = {surface.ColorKey, surface.ColorKey};
    // DDBLT_KEYSRC uses the colour key attached to the source surface, which LoadPicture sets, so
    // a surface needs a picture before it is drawn keyed. DDBLT_DONOTWAIT returns at once when the
    // blitter is busy, and the loop then tries again.
    const HRESULT result =
        keyed ? BackBuffer->Blt(&dest, surface.Surface.Get(), &source, DDBLT_KEYSRC | DDBLT_DONOTWAIT, &fx)
              : BackBuffer->Blt(&dest, surface.Surface.Get(), &source, 0, nullptr);
    if (result == DD_OK) return DD_OK;
    AddLine(std::string("(Rectangle Invalid) => VideoDXWin->") + operation + " " +
            RectanglePair(dest, source));
    // The caller gets RestoreAll's result, which can be DD_OK although this copy was not made; a
    // change in Restores tells the two cases apart.
    if (result == DDERR_SURFACELOST) return RestoreAll();
    if (result != DDERR_WASSTILLDRAWING) return result;
  }
}

HRESULT TVideoDXWin::Draw(TRect dest, TSurfaceDX* surface, TRect source) {
  if (!surface) return DDERR_INVALIDPARAMS;
  if (!BackBuffer) return MissingSurface();
  ClipRects(dest, source);
  return CopyToBackBuffer("Draw", dest, *surface, source, true);
}

HRESULT TVideoDXWin::DrawAt(std::int32_t x, std::int32_t y, TSurfaceDX* surface) {
  if (!surface) return DDERR_INVALIDPARAMS;
  return Draw({x, y, x + surface->Width, y + surface->Height}, surface,
              {0, 0, surface->Width, surface->Height});
}

HRESULT TVideoDXWin::DrawAll(TRect dest, TSurfaceDX* surface, TRect source) {
  if (!surface) return DDERR_INVALIDPARAMS;
  if (!BackBuffer) return MissingSurface();
  // The rectangles are passed on unclipped. The back buffer has no clipper of its own, so
  // DirectDraw refuses a dest that reaches outside it.
  return CopyToBackBuffer("DrawAll", dest, *surface, source, false);
}

void TVideoDXWin::SetOrigin(std::int32_t x, std::int32_t y) {
  OriginX = x;
  OriginY = y;
}

HRESULT TVideoDXWin::SetSize(std::uint16_t width, std::uint16_t height) {
  Width = width;
  Height = height;
  // The old buffer goes first, so when the new one cannot be created none is left, and the drawing
  // calls refuse until a later SetSize succeeds.
  BackBuffer.Reset();
  return CreateBackBuffer();
}

void TVideoDXWin::CopySurface(TSurfaceDX* source, TSurfaceDX* dest) {
  if (!source || !dest) return;
  // The last column and row of each surface lie outside the rectangles.
  const TRect destRect{0, 0, dest->Width - 1, dest->Height - 1};
  const TRect sourceRect{0, 0, source->Width - 1, source->Height - 1};
  const HRESULT result =
      dest->Surface->Blt(&destRect, source->Surface.Get(), &sourceRect, 0, nullptr);
  if (result != DD_OK) LogError(result);
}
