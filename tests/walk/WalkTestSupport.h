#pragma once
// Shared pieces of the walk-mode actors' tests: a presenter over a fake
// window in a scratch working folder, and access to its back buffer.
#include <memory>
#include <string>

#include "DDraw.h"
#include "UVideoDXWin.h"
#include "VideoTestSupport.h"

namespace walktest {

// A pixel value no picture or drawing of the tests produces: whatever still
// shows it after a paint was not drawn on.
constexpr std::uint32_t kMarker = 0x123456;

class WalkTest : public videotest::EngineTest {
 protected:
  void TearDown() override {
    Video.reset();
    Window.reset();
    EngineTest::TearDown();
  }
  // The presenter of the tests; its back buffer is width x height.
  void MakePresenter(int width, int height) {
    Window = std::make_unique<videotest::TFakeWindow>(TPoint{0, 0}, width, height);
    HRESULT result = DDERR_GENERIC;
    Video = std::make_unique<TVideoDXWin>(&Log, Window.get(), static_cast<std::uint16_t>(width),
                                          static_cast<std::uint16_t>(height), 0, 0, result);
    ASSERT_EQ(result, DD_OK);
  }
  TPixelImage& Back() { return Video->GetBackBuffer()->Pixels(); }
  void FillBack(std::uint32_t pixel) {
    for (std::uint32_t& p : Back().Pixels) p = pixel;
  }
  static void WriteBmp(const std::string& name, const TPixelImage& image) {
    videotest::WriteFileBytes(name, videotest::BmpBytes(image));
  }

  std::unique_ptr<videotest::TFakeWindow> Window;
  std::unique_ptr<TVideoDXWin> Video;
};

// Holds the back buffer's device context for a while, as another drawer
// would, so that nobody else can obtain it.
class THeldDC {
 public:
  explicit THeldDC(IDirectDrawSurface7* surface) : Surface(surface) { EXPECT_EQ(Surface->GetDC(&Dc), DD_OK); }
  ~THeldDC() { EXPECT_EQ(Surface->ReleaseDC(Dc), DD_OK); }
  THeldDC(const THeldDC&) = delete;
  THeldDC& operator=(const THeldDC&) = delete;

 private:
  IDirectDrawSurface7* Surface;
  HDC Dc = nullptr;
};

// Whether the surface's device context is free: obtained and given back at once.
inline bool DCIsFree(IDirectDrawSurface7* surface) {
  HDC dc = nullptr;
  if (surface->GetDC(&dc) != DD_OK) return false;
  return surface->ReleaseDC(dc) == DD_OK;
}

}  // namespace walktest
