/*
 * Holds the state shared by all drawing objects: desktop size, live surfaces, one spare pixel
 * buffer and armed faults. Setters arm the faults; the Take calls use them up as creating and Blt
 * calls ask.
 */
#include "DDrawDisplay.h"

#include <algorithm>

TDDrawDisplay& TDDrawDisplay::Instance() {
  static TDDrawDisplay display;
  return display;
}

void TDDrawDisplay::Reset() {
  DesktopW = 1280;
  DesktopH = 1024;
  CreateFailure = DD_OK;
  PrimaryRestoreCode = DD_OK;
  BusyBlts = 0;
  FailingCreateSurfaces = 0;
  CreateSurfaceFailure = DDERR_OUTOFMEMORY;
}

std::vector<std::uint32_t> TDDrawDisplay::TakePixels(std::size_t count) {
  // Only an exact size match reuses the spare; otherwise it stays kept for a later surface.
  if (SparePixels.size() != count) return std::vector<std::uint32_t>(count);
  std::vector<std::uint32_t> pixels = std::move(SparePixels);
  SparePixels.clear();
  return pixels;
}

void TDDrawDisplay::SetDesktopSize(int width, int height) {
  // Negative sizes become 0.
  DesktopW = std::max(width, 0);
  DesktopH = std::max(height, 0);
}

void TDDrawDisplay::FailNextCreate(HRESULT code) { CreateFailure = code; }

void TDDrawDisplay::LoseAllSurfaces() {
  for (IDirectDrawSurface7* surface : Surfaces) surface->Lose();
}

void TDDrawDisplay::SetPrimaryRestoreResult(HRESULT code) { PrimaryRestoreCode = code; }

void TDDrawDisplay::FailNextBlts(int count) { BusyBlts = std::max(count, 0); }

void TDDrawDisplay::FailNextCreateSurfaces(int count, HRESULT code) {
  FailingCreateSurfaces = std::max(count, 0);
  CreateSurfaceFailure = code;
}

// Hands out the code and disarms it in one step, so just one creation fails.
HRESULT TDDrawDisplay::TakeCreateFailure() { return std::exchange(CreateFailure, DD_OK); }

HRESULT TDDrawDisplay::TakeCreateSurfaceFailure() {
  // The code outlives the count, but is not returned once the count is 0.
  if (FailingCreateSurfaces == 0) return DD_OK;
  --FailingCreateSurfaces;
  return CreateSurfaceFailure;
}

bool TDDrawDisplay::TakeBusyBlt() {
  if (BusyBlts == 0) return false;
  --BusyBlts;
  return true;
}
