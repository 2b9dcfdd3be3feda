#pragma once
// The DirectDraw 7 calls the drawing engine makes, over gfx pixel images.
//
// Objects are reference counted: a creating call hands out one reference, which
// its receiver gives back with Release(); AddRef() takes another. TComPtr holds
// one reference and gives it back when it goes.
//
// Surfaces: the primary surface is the desktop, in screen coordinates; it has
// no memory of its own. A copy to it is clipped by its clipper's window to that
// window's client area, minus the client rectangles covered by child controls,
// and lands in the window's client pixels. Off-screen surfaces are a TPixelImage
// each (0x00RRGGBB pixels) and start black.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "DDrawErrors.h"
#include "Types.h"

using DWORD = std::uint32_t;
using ULONG = std::uint32_t;

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
  friend bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using REFIID = const IID&;

extern const IID IID_IDirectDraw7;

// SetCooperativeLevel: shared, windowed use of the display.
constexpr DWORD DDSCL_NORMAL = 0x00000008;

// DDSURFACEDESC2.dwFlags: which fields are valid.
constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;

// DDSCAPS2.dwCaps.
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;

// Blt flags.
constexpr DWORD DDBLT_KEYSRC = 0x00008000;
constexpr DWORD DDBLT_DONOTWAIT = 0x08000000;

// SetColorKey flags.
constexpr DWORD DDCKEY_SRCBLT = 0x00000008;

// DDPIXELFORMAT.dwFlags.
constexpr DWORD DDPF_RGB = 0x00000040;

struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue = 0;   // TColor, 0x00BBGGRR
  DWORD dwColorSpaceHighValue = 0;
};

struct DDSCAPS2 {
  DWORD dwCaps = 0;
  DWORD dwCaps2 = 0;
  DWORD dwCaps3 = 0;
  DWORD dwCaps4 = 0;
};

// Record sizes are given by the caller in dwSize and checked by every call.
struct DDPIXELFORMAT {
  static constexpr DWORD RecordSize = 32;
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  DWORD dwFourCC = 0;
  DWORD dwRGBBitCount = 0;
  DWORD dwRBitMask = 0;
  DWORD dwGBitMask = 0;
  DWORD dwBBitMask = 0;
  DWORD dwRGBAlphaBitMask = 0;
};

struct DDSURFACEDESC2 {
  static constexpr DWORD RecordSize = 124;
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  DWORD dwHeight = 0;
  DWORD dwWidth = 0;
  DDSCAPS2 ddsCaps;
};

struct DDBLTFX {
  static constexpr DWORD RecordSize = 100;
  DWORD dwSize = 0;
  DDCOLORKEY ddckSrcColorkey;
};

// Root of every DirectDraw object: an intrusive reference count.
class IUnknown {
 public:
  IUnknown(const IUnknown&) = delete;
  IUnknown& operator=(const IUnknown&) = delete;
  ULONG AddRef();
  // Gives back one reference; the object is deleted with its last one.
  ULONG Release();

 protected:
  IUnknown();
  virtual ~IUnknown();

 private:
  ULONG RefCount = 1;
};

// One reference to a DirectDraw object.
template <class T>
class TComPtr {
 public:
  TComPtr() = default;
  TComPtr(std::nullptr_t) {}
  // Takes a reference of its own on the object.
  explicit TComPtr(T* object) : Ptr(object) {
    if (Ptr) Ptr->AddRef();
  }
  TComPtr(const TComPtr& other) : TComPtr(other.Ptr) {}
  TComPtr(TComPtr&& other) noexcept : Ptr(std::exchange(other.Ptr, nullptr)) {}
  TComPtr& operator=(TComPtr other) noexcept {
    std::swap(Ptr, other.Ptr);
    return *this;
  }
  ~TComPtr() { Reset(); }

  // Gives the reference back (Release) and holds nothing.
  void Reset() {
    if (Ptr) std::exchange(Ptr, nullptr)->Release();
  }
  // Gives back what is held and returns the place where a creating call
  // stores the new reference.
  T** Receive() {
    Reset();
    return &Ptr;
  }
  T* Get() const { return Ptr; }
  T* operator->() const { return Ptr; }
  explicit operator bool() const { return Ptr != nullptr; }

 private:
  T* Ptr = nullptr;
};

class IDirectDrawSurface7;

class IDirectDrawClipper : public IUnknown {
 public:
  // flags must be 0. The window's client area becomes the clip region.
  HRESULT SetHWnd(DWORD flags, HWND window);
  HRESULT GetHWnd(HWND* window) const;

 private:
  friend class IDirectDraw7;
  IDirectDrawClipper() = default;
  HWND Window = nullptr;
};

class IDirectDraw7 : public IUnknown {
 public:
  // Only DDSCL_NORMAL is offered; the window may be none.
  HRESULT SetCooperativeLevel(HWND window, DWORD flags);
  // A primary surface (caps DDSCAPS_PRIMARYSURFACE, no size) or an off-screen
  // surface (caps DDSCAPS_OFFSCREENPLAIN, optionally with a memory kind, and
  // DDSD_WIDTH | DDSD_HEIGHT). Needs SetCooperativeLevel first.
  HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer);
  HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer);

 private:
  friend HRESULT DirectDrawCreateEx(const GUID*, IDirectDraw7**, REFIID, IUnknown*);
  IDirectDraw7() = default;
  bool CooperativeLevelSet = false;
};

class IDirectDrawSurface7 : public IUnknown {
 public:
  // Copies sourceRect of source onto destRect of this surface (a null
  // rectangle means the whole surface). flags 0: every pixel is copied;
  // DDBLT_KEYSRC: source pixels equal to the source's colour key are skipped
  // (DDERR_NOCOLORKEY when the source has none). The source is stretched,
  // nearest neighbour, when the rectangles differ in size. A rectangle that is
  // inverted or does not lie inside its surface gives DDERR_INVALIDRECT; an
  // empty one copies nothing and succeeds. On the primary surface the
  // destination is in screen coordinates and is clipped, not refused.
  HRESULT Blt(const TRect* destRect, IDirectDrawSurface7* source, const TRect* sourceRect,
              DWORD flags, const DDBLTFX* fx);
  // Only DDCKEY_SRCBLT; a null key removes the colour key.
  HRESULT SetColorKey(DWORD flags, const DDCOLORKEY* key);
  // Hands out a device context whose target is this surface's memory, until
  // ReleaseDC. One at a time.
  HRESULT GetDC(HDC* dc);
  HRESULT ReleaseDC(HDC dc);
  // Brings back the memory of a lost surface, black.
  HRESULT Restore();
  // DD_OK, or DDERR_SURFACELOST while the surface is lost.
  HRESULT IsLost() const;
  // Only on the primary surface; a null clipper removes it.
  HRESULT SetClipper(IDirectDrawClipper* clipper);
  HRESULT GetPixelFormat(DDPIXELFORMAT* format) const;

  // Not DirectDraw: the surface memory, for tests and benchmarks.
  const TPixelImage& Pixels() const { return Cleared(); }
  TPixelImage& Pixels() { return Cleared(); }
  bool IsPrimary() const { return Primary; }

 private:
  friend class IDirectDraw7;
  friend class TDDrawDisplay;
  IDirectDrawSurface7(bool primary, int width, int height);
  ~IDirectDrawSurface7() override;
  HRESULT BltToScreen(const TRect* destRect, const IDirectDrawSurface7& source,
                      const TRect& sourceRect, const std::uint32_t* key);
  void Lose();
  // A new (or lost) surface is black, but its memory is cleared only when it
  // is first used: a back buffer made anew for every frame is usually first
  // covered by an opaque copy, and clearing what that copy overwrites would
  // be wasted. Cleared() clears it all; ClearOutside() clears what an opaque
  // copy onto rect will not write.
  TPixelImage& Cleared() const;
  void ClearOutside(const TRect& rect);

  bool Primary;
  bool Lost = false;
  bool HasColorKey = false;
  DDCOLORKEY ColorKey;
  bool DCOut = false;
  TDeviceContext DC;
  TComPtr<IDirectDrawClipper> Clipper;
  // While BlackPending, Image's memory holds anything and stands for black.
  mutable bool BlackPending = true;
  mutable TPixelImage Image;
};

// Creates the DirectDraw object of the default display driver: no driver GUID,
// IID_IDirectDraw7, no outer object.
HRESULT DirectDrawCreateEx(const GUID* driverGuid, IDirectDraw7** directDraw, REFIID iid,
                           IUnknown* outer);
