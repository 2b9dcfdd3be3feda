/*
 * Implements reference-counted drawing objects whose surfaces are plain pixel images. Creating
 * calls check their arguments, take any failure armed in the display singleton, and hand out an
 * object with one reference. Blt validates and then either copies between off-screen images or, on
 * the primary surface, clips to a window and draws into its client pixels. Surface memory may hold
 * old contents while BlackPending is set, so code that reads or partly writes it must go through
 * Cleared() or ClearOutside() first.
 */
#include "DDraw.h"

#include <algorithm>
#include <new>
#include <vector>

#include "DDrawBlit.h"
#include "DDrawDisplay.h"

const IID IID_IDirectDraw7 = {0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};

namespace {

// Surfaces larger than this on either side are refused.
constexpr DWORD kMaxSurfaceSide = 16384;

TDDrawDisplay& Display() { return TDDrawDisplay::Instance(); }

// The parts of piece that lie outside hole: up to four rectangles.
void SubtractRect(const TRect& piece, const TRect& hole, std::vector<TRect>& out) {
  // The strips above and below span the full width and the side ones only the cut's height, so no
  // parts overlap. Piece 0,0..100,100 with hole 20,30..60,50 gives areas 3000, 5000, 400 and 800,
  // which is 10000 less the 800 cut out.
  const TRect cut = Intersect(piece, hole);
  if (RectEmpty(cut)) {
    out.push_back(piece);
    return;
  }
  const TRect parts[4] = {
      {piece.Left, piece.Top, piece.Right, cut.Top},        // above
      {piece.Left, cut.Bottom, piece.Right, piece.Bottom},  // below
      {piece.Left, cut.Top, cut.Left, cut.Bottom},          // left of it
      {cut.Right, cut.Top, piece.Right, cut.Bottom},        // right of it
  };
  for (const TRect& part : parts)
    if (!RectEmpty(part)) out.push_back(part);
}

}  // namespace

// ---------------------------------------------------------------- IUnknown

IUnknown::IUnknown() { Display().ObjectCreated(); }

IUnknown::~IUnknown() { Display().ObjectDestroyed(); }

ULONG IUnknown::AddRef() { return ++RefCount; }

ULONG IUnknown::Release() {
  // The count is kept in a local because RefCount is gone once the object deletes itself.
  const ULONG count = --RefCount;
  if (count == 0) delete this;
  return count;
}

// ---------------------------------------------------------------- creation

HRESULT DirectDrawCreateEx(const GUID* driverGuid, IDirectDraw7** directDraw, REFIID iid,
                           IUnknown* outer) {
  if (!directDraw) return DDERR_INVALIDPARAMS;
  *directDraw = nullptr;
  // An armed failure is used up here even if the GUID, interface or outer argument would be
  // refused below, but not by a null directDraw.
  if (const HRESULT failure = Display().TakeCreateFailure(); failure != DD_OK) return failure;
  if (driverGuid) return DDERR_INVALIDDIRECTDRAWGUID;
  if (!(iid == IID_IDirectDraw7) || outer) return DDERR_INVALIDPARAMS;
  *directDraw = new IDirectDraw7();
  return DD_OK;
}

// ---------------------------------------------------------------- IDirectDraw7

HRESULT IDirectDraw7::SetCooperativeLevel(HWND, DWORD flags) {
  if (flags != DDSCL_NORMAL) return DDERR_INVALIDPARAMS;
  CooperativeLevelSet = true;
  return DD_OK;
}

HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface,
                                    IUnknown* outer) {
  if (!surface) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (!desc || desc->dwSize != DDSURFACEDESC2::RecordSize || outer) return DDERR_INVALIDPARAMS;
  if (!CooperativeLevelSet) return DDERR_NOCOOPERATIVELEVELSET;
  if (const HRESULT failure = Display().TakeCreateSurfaceFailure(); failure != DD_OK) return failure;
  if (!(desc->dwFlags & DDSD_CAPS)) return DDERR_INVALIDCAPS;

  const DWORD caps = desc->ddsCaps.dwCaps;
  const bool sized = (desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != 0;
  // The caps must match exactly, so a primary surface with a memory kind falls through and is
  // refused as DDERR_INVALIDCAPS.
  if (caps == DDSCAPS_PRIMARYSURFACE) {
    if (sized) return DDERR_INVALIDPARAMS;
    *surface = new IDirectDrawSurface7(true, 0, 0);
    return DD_OK;
  }
  const DWORD memoryKinds = DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY;
  // Either memory kind or neither is accepted, but not both, and no other caps bit.
  if (!(caps & DDSCAPS_OFFSCREENPLAIN) || (caps & ~(DDSCAPS_OFFSCREENPLAIN | memoryKinds)) ||
      (caps & memoryKinds) == memoryKinds)
    return DDERR_INVALIDCAPS;
  if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) ||
      desc->dwWidth == 0 || desc->dwHeight == 0)
    return DDERR_INVALIDPARAMS;
  // The limit keeps the casts to int in range and the largest image at 16384 x 16384 pixels, 1 GiB
  // at four bytes each.
  if (desc->dwWidth > kMaxSurfaceSide) return DDERR_TOOBIGWIDTH;
  if (desc->dwHeight > kMaxSurfaceSide) return DDERR_TOOBIGHEIGHT;
  try {
    *surface = new IDirectDrawSurface7(false, static_cast<int>(desc->dwWidth),
                                       static_cast<int>(desc->dwHeight));
  } catch (const std::bad_alloc&) {
    return DDERR_OUTOFMEMORY;
  }
  return DD_OK;
}

HRESULT IDirectDraw7::CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) {
  if (!clipper) return DDERR_INVALIDPARAMS;
  *clipper = nullptr;
  if (flags != 0 || outer) return DDERR_INVALIDPARAMS;
  *clipper = new IDirectDrawClipper();
  return DD_OK;
}

// ---------------------------------------------------------------- IDirectDrawClipper

HRESULT IDirectDrawClipper::SetHWnd(DWORD flags, HWND window) {
  if (flags != 0) return DDERR_INVALIDPARAMS;
  Window = window;
  return DD_OK;
}

HRESULT IDirectDrawClipper::GetHWnd(HWND* window) const {
  if (!window) return DDERR_INVALIDPARAMS;
  *window = Window;
  return DD_OK;
}

// ---------------------------------------------------------------- IDirectDrawSurface7

// New surfaces are black (cleared when first used), in kept memory when there
// is some of their size.
IDirectDrawSurface7::IDirectDrawSurface7(bool primary, int width, int height) : Primary(primary) {
  Image.Pixels = Display().TakePixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  Image.Width = width;
  Image.Height = height;
  // Registration comes last: if an allocation throws, the surface's destructor does not run, and
  // the display would otherwise keep a dangling pointer.
  Display().SurfaceCreated(this);
}

IDirectDrawSurface7::~IDirectDrawSurface7() {
  Display().SurfaceDestroyed(this);
  // A primary surface has no pixels; handing over its empty vector would throw away the spare
  // buffer already kept.
  if (!Image.Pixels.empty()) Display().KeepPixels(std::move(Image.Pixels));
}

// The buffer stays allocated. Marking it as pending black is enough to discard the contents, so
// Restore() only has to drop the Lost flag.
void IDirectDrawSurface7::Lose() {
  Lost = true;
  BlackPending = true;
}

TPixelImage& IDirectDrawSurface7::Cleared() const {
  if (BlackPending) {
    std::fill(Image.Pixels.begin(), Image.Pixels.end(), 0u);
    BlackPending = false;
  }
  return Image;
}

// rect must lie inside the image, and the caller must then write all of it, because the flag is
// already dropped. For columns 10 to 40 of a 100-wide row, 0 to 10 and 40 to 100 are zeroed and
// the rest keeps stale data until the copy.
void IDirectDrawSurface7::ClearOutside(const TRect& rect) {
  if (!BlackPending) return;
  BlackPending = false;
  for (int y = 0; y < Image.Height; ++y) {
    std::uint32_t* row = Image.Row(y);
    if (y < rect.Top || y >= rect.Bottom) {
      std::fill(row, row + Image.Width, 0u);
    } else {
      std::fill(row, row + rect.Left, 0u);
      std::fill(row + rect.Right, row + Image.Width, 0u);
    }
  }
}

HRESULT IDirectDrawSurface7::Blt(const TRect* destRect, IDirectDrawSurface7* source,
                                 const TRect* sourceRect, DWORD flags, const DDBLTFX* fx) {
  if (!source) return DDERR_INVALIDPARAMS;
  if (flags & ~(DDBLT_KEYSRC | DDBLT_DONOTWAIT)) return DDERR_UNSUPPORTED;
  if (fx && fx->dwSize != DDBLTFX::RecordSize) return DDERR_INVALIDPARAMS;
  // Checked after the arguments but before loss, so a busy call on a lost surface reports
  // DDERR_WASSTILLDRAWING first.
  if (Display().TakeBusyBlt()) return DDERR_WASSTILLDRAWING;
  if (Lost || source->Lost) return DDERR_SURFACELOST;
  if (source->Primary) return DDERR_UNSUPPORTED;

  std::uint32_t keyPixel = 0;
  const std::uint32_t* key = nullptr;
  if (flags & DDBLT_KEYSRC) {
    if (!source->HasColorKey) return DDERR_NOCOLORKEY;
    // Only the low value of the key is used. It is stored as 0x00BBGGRR and converted to pixel
    // order, so red 0x000000FF becomes 0x00FF0000.
    keyPixel = ColorToPixel(source->ColorKey.dwColorSpaceLowValue);
    key = &keyPixel;
  }

  const TPixelImage& from = source->Image;
  const TRect s = sourceRect ? *sourceRect : TRect{0, 0, from.Width, from.Height};
  if (!RectInside(s, from.Width, from.Height)) return DDERR_INVALIDRECT;
  // Must branch before the destination check below, since a primary surface's own image is 0 x 0.
  if (Primary) return BltToScreen(destRect, *source, s, key);

  const TRect d = destRect ? *destRect : TRect{0, 0, Image.Width, Image.Height};
  if (!RectInside(d, Image.Width, Image.Height)) return DDERR_INVALIDRECT;
  // Returning here leaves pending clears pending and keeps zero widths and heights away from the
  // stretch divisions.
  if (RectEmpty(d) || RectEmpty(s)) return DD_OK;
  // The source goes first because it may be this same surface: ClearOutside() alone would leave
  // stale pixels inside d to be read as source.
  source->Cleared();
  // An opaque copy writes every pixel of d; a keyed one shows what lies below.
  if (key)
    Cleared();
  else
    ClearOutside(d);
  BlitPixels(Image, d, d, from, s, key);
  return DD_OK;
}

HRESULT IDirectDrawSurface7::BltToScreen(const TRect* destRect, const IDirectDrawSurface7& source,
                                         const TRect& sourceRect, const std::uint32_t* key) {
  const TDDrawDisplay& display = Display();
  const TRect d = destRect ? *destRect : TRect{0, 0, display.DesktopWidth(), display.DesktopHeight()};
  if (d.Right < d.Left || d.Bottom < d.Top) return DDERR_INVALIDRECT;
  if (!Clipper) {
    // Unclipped copies must fit the desktop; the desktop keeps no pixels of its own.
    return RectInside(d, display.DesktopWidth(), display.DesktopHeight()) ? DD_OK : DDERR_INVALIDRECT;
  }
  HWND window = nullptr;
  Clipper->GetHWnd(&window);
  if (!window) return DDERR_NOCLIPLIST;
  if (RectEmpty(d) || RectEmpty(sourceRect)) return DD_OK;

  // Into client coordinates; what is visible is the client area minus what
  // child controls cover.
  const TPoint origin = window->ClientOrigin();
  // The origin is read for each copy, so a moved window is followed. With the client at 100,50,
  // screen 120,70..220,170 becomes 20,20..120,120.
  const TRect inClient{d.Left - origin.X, d.Top - origin.Y, d.Right - origin.X, d.Bottom - origin.Y};
  // An opaque copy writes every visible pixel of its rectangle; a keyed one
  // shows the client's pixels through its key.
  TPixelImage& client = key ? window->ClientPixels() : window->ClientPixelsToOverwrite(inClient);
  // Starts as one piece and is split by each covered rectangle in turn; the pieces never overlap.
  std::vector<TRect> visible{Intersect(inClient, TRect{0, 0, client.Width, client.Height})};
  for (const TRect& covered : window->CoveredClientRects()) {
    std::vector<TRect> remaining;
    for (const TRect& piece : visible) SubtractRect(piece, covered, remaining);
    visible.swap(remaining);
  }
  bool drawn = false;
  for (const TRect& piece : visible) {
    // The starting piece is empty or inverted when the copy misses the client area, and
    // SubtractRect passes such a piece through.
    if (RectEmpty(piece)) continue;
    // Scaling is worked out from the whole of inClient, with piece only limiting what is written,
    // so a stretched picture lines up across pieces.
    BlitPixels(client, inClient, piece, source.Cleared(), sourceRect, key);
    drawn = true;
  }
  if (drawn) window->ClientPixelsChanged();
  return DD_OK;
}

HRESULT IDirectDrawSurface7::SetColorKey(DWORD flags, const DDCOLORKEY* key) {
  if (flags != DDCKEY_SRCBLT) return DDERR_UNSUPPORTED;
  HasColorKey = key != nullptr;
  ColorKey = key ? *key : DDCOLORKEY{};
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetDC(HDC* dc) {
  if (!dc) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  if (Primary) return DDERR_CANTCREATEDC;
  if (Lost) return DDERR_SURFACELOST;
  if (DCOut) return DDERR_DCALREADYCREATED;
  DCOut = true;
  DC = TDeviceContext{};
  // Cleared now because drawing through the context does not touch BlackPending; a later Cleared()
  // would wipe what was drawn.
  DC.Target = &Cleared();
  *dc = &DC;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::ReleaseDC(HDC dc) {
  // Loss is not checked, so a context can still be given back after its surface was lost. A wrong
  // handle leaves the real one out.
  if (!DCOut) return DDERR_NODC;
  if (dc != &DC) return DDERR_INVALIDPARAMS;
  DCOut = false;
  DC.Target = nullptr;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::Restore() {
  // A refused restore leaves the surface lost. Restoring one that is not lost keeps its pixels.
  if (Primary) {
    const HRESULT result = Display().PrimaryRestoreResult();
    if (result != DD_OK) return result;
  }
  Lost = false;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::IsLost() const { return Lost ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface7::SetClipper(IDirectDrawClipper* clipper) {
  if (!Primary) return DDERR_UNSUPPORTED;
  // The surface takes its own reference, so the caller may release its own; the previous clipper's
  // reference is given back here.
  Clipper = TComPtr<IDirectDrawClipper>(clipper);
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetPixelFormat(DDPIXELFORMAT* format) const {
  if (!format || format->dwSize != DDPIXELFORMAT::RecordSize) return DDERR_INVALIDPARAMS;
  format->dwFlags = DDPF_RGB;
  format->dwFourCC = 0;
  format->dwRGBBitCount = 32;
  format->dwRBitMask = 0x00FF0000;
  format->dwGBitMask = 0x0000FF00;
  format->dwBBitMask = 0x000000FF;
  format->dwRGBAlphaBitMask = 0;
  return DD_OK;
}
