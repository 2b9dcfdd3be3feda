#pragma once
// The video device for a window on the shared desktop: DirectDraw in windowed
// use, a primary surface clipped to the game window, an off-screen back buffer
// on which each frame is composed, and the copy of that back buffer to the
// window's place on the screen.
#include <cstdint>

#include "UVideoDX.h"

class TVideoDXWin : public TVideoDX {
 public:
  // result is DD_OK only when every step succeeded; otherwise it holds the
  // first failing step's code and the presenter is built up to that step.
  TVideoDXWin(TLog** log, HWND window, std::uint16_t width, std::uint16_t height, std::int32_t x,
              std::int32_t y, HRESULT& result);
  ~TVideoDXWin() override;

  // Every drawing operation and Flip refuse to work without a back buffer (or
  // primary surface): they log the error block of DDERR_INVALIDOBJECT and
  // return it. A null surface (an entry the presenter could not create) is
  // refused with DDERR_INVALIDPARAMS, touching nothing and logging nothing.
  HRESULT Flip() override;
  HRESULT Draw(TRect dest, TSurfaceDX* surface, TRect source) override;
  HRESULT DrawAt(std::int32_t x, std::int32_t y, TSurfaceDX* surface) override;
  HRESULT DrawAll(TRect dest, TSurfaceDX* surface, TRect source) override;
  void SetOrigin(std::int32_t x, std::int32_t y) override;
  HRESULT SetSize(std::uint16_t width, std::uint16_t height) override;
  void CopySurface(TSurfaceDX* source, TSurfaceDX* dest) override;

  TComPtr<IDirectDrawClipper> Clipper;
  std::int32_t OriginX = 0;
  std::int32_t OriginY = 0;

 protected:
  const char* ClassName() const override { return "TVideoDXWin"; }

 private:
  HRESULT Build(HWND window);
  HRESULT CreateBackBuffer();
  // Copies onto the back buffer, again while the blitter is busy; a lost
  // surface restores every surface and gives up the copy.
  HRESULT CopyToBackBuffer(const char* operation, const TRect& dest, TSurfaceDX& surface,
                           const TRect& source, bool keyed);
  // Logs and returns the refusal of a drawing call without a back buffer.
  HRESULT MissingSurface();
};
