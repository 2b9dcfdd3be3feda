// Turns the input, as a picture bundle, into surfaces of the drawing engine:
// loading keeps the pictures before a refused one, every surface holds its
// picture, draws into the back buffer, and reads its picture back from the
// file after the display has lost every surface.
#include <cstdint>
#include <vector>

#include "DDrawDisplay.h"
#include "FuzzSupport.h"
#include "SysUtils.h"
#include "ULog.h"
#include "USurfaceDX.h"
#include "UVideoDXWin.h"

using fuzz::Check;

namespace {

class TScratchWindow : public TWindowHandle {
 public:
  TPoint ClientOrigin() const override { return {0, 0}; }
  TPixelImage& ClientPixels() override { return Client; }
  void ClientPixelsChanged() override {}

  TPixelImage Client{32, 32};
};

void DrawAndRestore(TVideoDXWin& video, const std::vector<TSurfaceDX*>& surfaces) {
  std::vector<std::vector<std::uint32_t>> loaded;
  for (TSurfaceDX* surface : surfaces) {
    if (!surface) continue;
    const TPixelImage& pixels = surface->Surface->Pixels();
    Check(surface->Width >= 1 && surface->Height >= 1);
    Check(pixels.Width == surface->Width && pixels.Height == surface->Height);
    loaded.push_back(pixels.Pixels);
    video.Draw({-3, -3, 29, 29}, surface, {0, 0, surface->Width, surface->Height});
  }
  TDDrawDisplay::Instance().LoseAllSurfaces();
  std::size_t next = 0;
  for (TSurfaceDX* surface : surfaces) {
    if (!surface) continue;
    try {
      surface->Restore();
    } catch (const Exception&) {
      Check(false);  // the file has not changed: every picture reads again
    }
    Check(surface->Surface->Pixels().Pixels == loaded[next++]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder("bundle_surfaces");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile("Kid.VKT", data, size);
  TDDrawDisplay::Instance().Reset();
  TLog* log = new TLog("LOG.txt", false);
  {
    TScratchWindow window;
    HRESULT result = DDERR_GENERIC;
    TVideoDXWin video(&log, &window, 32, 32, 0, 0, result);
    Check(result == DD_OK);
    std::vector<TSurfaceDX*> surfaces;
    try {
      video.LoadBundle("Kid.VKT", surfaces);
    } catch (const Exception&) {
      // A refused picture ends the bundle; the ones before it stay.
    }
    DrawAndRestore(video, surfaces);
    for (TSurfaceDX* surface : surfaces) delete surface;
  }
  delete log;
  return 0;
}
