#pragma once
// The display under the DirectDraw stand-in: the one machine-wide thing. It
// knows the desktop's size and every live surface, and it carries the faults
// that tests and the scripted driver inject.
#include <cstdint>
#include <set>
#include <vector>

#include "DDraw.h"

class TDDrawDisplay {
 public:
  static TDDrawDisplay& Instance();

  // Clears every injected fault and sets the desktop back to 1280 x 1024.
  // Live objects stay alive; lost ones stay lost until restored.
  void Reset();

  // The desktop in screen pixels; copies to a primary surface without a
  // clipper must lie inside it.
  void SetDesktopSize(int width, int height);
  int DesktopWidth() const { return DesktopW; }
  int DesktopHeight() const { return DesktopH; }

  // Faults.
  // The next DirectDrawCreateEx fails with code.
  void FailNextCreate(HRESULT code);
  // Every surface that exists now is lost: its memory is gone, a copy to or
  // from it reports DDERR_SURFACELOST and GetDC fails, until it is restored.
  void LoseAllSurfaces();
  // From now on a primary surface's Restore fails with code (DD_OK: it
  // succeeds again).
  void SetPrimaryRestoreResult(HRESULT code);
  // The next count Blt calls report DDERR_WASSTILLDRAWING.
  void FailNextBlts(int count);
  // The next count CreateSurface calls fail with code.
  void FailNextCreateSurfaces(int count, HRESULT code = DDERR_OUTOFMEMORY);

  // DirectDraw objects of every kind alive now (leak checks).
  int LiveObjectCount() const { return LiveObjects; }
  int LiveSurfaceCount() const { return static_cast<int>(Surfaces.size()); }

  // Used by the stand-in itself.
  void ObjectCreated() { ++LiveObjects; }
  void ObjectDestroyed() { --LiveObjects; }
  void SurfaceCreated(IDirectDrawSurface7* surface) { Surfaces.insert(surface); }
  void SurfaceDestroyed(IDirectDrawSurface7* surface) { Surfaces.erase(surface); }
  // The memory of a destroyed surface is kept for the next surface of its
  // size (a presenter makes its back buffer anew for every frame): allocating
  // and mapping fresh pages each time costs more than reusing kept ones.
  void KeepPixels(std::vector<std::uint32_t>&& pixels) { SparePixels = std::move(pixels); }
  // Memory for count pixels, of any content.
  std::vector<std::uint32_t> TakePixels(std::size_t count);
  // Each returns the injected failure for one call and uses it up (DD_OK: none).
  HRESULT TakeCreateFailure();
  HRESULT TakeCreateSurfaceFailure();
  bool TakeBusyBlt();
  HRESULT PrimaryRestoreResult() const { return PrimaryRestoreCode; }

 private:
  TDDrawDisplay() = default;

  int DesktopW = 1280;
  int DesktopH = 1024;
  HRESULT CreateFailure = DD_OK;
  HRESULT PrimaryRestoreCode = DD_OK;
  int BusyBlts = 0;
  int FailingCreateSurfaces = 0;
  HRESULT CreateSurfaceFailure = DDERR_OUTOFMEMORY;
  int LiveObjects = 0;
  std::set<IDirectDrawSurface7*> Surfaces;
  std::vector<std::uint32_t> SparePixels;
};
