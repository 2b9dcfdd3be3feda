// Copies of the DirectDraw stand-in and one walk-mode-like frame of the
// drawing engine. Targets: the whole frame under 0.5 ms; the opaque 400 x 300
// copy within twice the time of a memcpy of the same bytes; the stretched copy
// to the window's 408 x 345 within three times a memcpy of its destination's
// bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DDraw.h"
#include "Graphics.h"
#include "Picture.h"
#include "ULog.h"
#include "USurfaceDX.h"
#include "UVideoDXWin.h"

namespace {

// The least time of the repetitions: the run least disturbed by the rest of
// the machine.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// Unsigned overflow wraps, so a seed gives the same picture on every run, and the mask clears the
// top byte.
TPixelImage Pattern(int width, int height, std::uint32_t seed) {
  TPixelImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.At(x, y) = (seed * 2654435761u + static_cast<std::uint32_t>(y * 977 + x * 131)) & 0xFFFFFF;
  return image;
}

// A sprite with a black (transparent) surround, as the child's frames have.
TPixelImage Sprite(int width, int height) {
  // At 60 by 75 the surround is 12 columns on each side and 9 rows on top, which leaves 36 by 66
  // pixels for a keyed copy to write.
  TPixelImage image = Pattern(width, height, 7);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (x < width / 5 || x >= width - width / 5 || y < height / 8) image.At(x, y) = 0;
  return image;
}

// The fixed client origin equals the one the walk frame gives the presenter, so its copy covers
// the whole client area.
class TBenchWindow : public TWindowHandle {
 public:
  TBenchWindow(int width, int height) : Client(width, height) {}
  TPoint ClientOrigin() const override { return {200, 100}; }
  TPixelImage& ClientPixels() override { return Client; }
  TPixelImage Client;
};

// DirectDraw without the presenter, so the copy benchmarks time Blt without clipping, logging or
// retries.
struct TDisplay {
  TComPtr<IDirectDraw7> DirectDraw;
  TDisplay() {
    DirectDrawCreateEx(nullptr, DirectDraw.Receive(), IID_IDirectDraw7, nullptr);
    // DirectDraw wants the cooperative level set before surfaces are created.
    DirectDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  }
  TComPtr<IDirectDrawSurface7> Surface(const TPixelImage& image) {
    DDSURFACEDESC2 desc;
    desc.dwSize = DDSURFACEDESC2::RecordSize;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(image.Width);
    desc.dwHeight = static_cast<DWORD>(image.Height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    TComPtr<IDirectDrawSurface7> surface;
    DirectDraw->CreateSurface(&desc, surface.Receive(), nullptr);
    surface->Pixels() = image;
    // The range from black to black makes black alone transparent. The key takes effect in copies
    // that pass DDBLT_KEYSRC, so the opaque benchmarks can use these surfaces too.
    const DDCOLORKEY black{0, 0};
    surface->SetColorKey(DDCKEY_SRCBLT, &black);
    return surface;
  }
};

void BM_OpaqueCopy400x300(benchmark::State& state) {
  TDisplay display;
  auto source = display.Surface(Pattern(400, 300, 1));
  auto dest = display.Surface(TPixelImage(408, 345));
  // One rectangle serves both sides, so nothing is stretched. The destination is 8 pixels wider
  // than the copy, so its rows do not follow each other without a gap as they do in the memcpy.
  const TRect rect{0, 0, 400, 300};
  for (auto _ : state) {
    dest->Blt(&rect, source.Get(), &rect, 0, nullptr);
    benchmark::ClobberMemory();
  }
  // 480000 bytes a copy at four bytes a pixel, counted as in the memcpy below so that the two
  // rates compare directly.
  state.SetBytesProcessed(state.iterations() * 400 * 300 * 4);
}
BENCHMARK(BM_OpaqueCopy400x300);

void BM_MemcpySameBytes(benchmark::State& state) {
  std::vector<std::uint32_t> source(400 * 300, 1), dest(400 * 300);
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), source.size() * sizeof(std::uint32_t));
    // Lets the buffer's address escape, so that ClobberMemory counts as reading it and the
    // compiler cannot drop the memcpy.
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 400 * 300 * 4);
}
BENCHMARK(BM_MemcpySameBytes);

// The bytes of the window-sized destination of the stretched copy.
void BM_MemcpyDestinationBytes408x345(benchmark::State& state) {
  // 408 x 345 pixels at four bytes each are 563040 bytes, more than the 480000 in the stretched
  // copy's source.
  std::vector<std::uint32_t> source(408 * 345, 1), dest(408 * 345);
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), source.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 408 * 345 * 4);
}
BENCHMARK(BM_MemcpyDestinationBytes408x345)->ComputeStatistics("min", Least);

void BM_KeyedCopy60x75(benchmark::State& state) {
  TDisplay display;
  auto source = display.Surface(Sprite(60, 75));
  auto dest = display.Surface(Pattern(408, 345, 2));
  // Both rectangles are 60 by 75 (220 - 160 and 300 - 225), so this times the key test without any
  // stretching.
  const TRect s{0, 0, 60, 75}, d{160, 225, 220, 300};
  DDBLTFX fx;
  fx.dwSize = DDBLTFX::RecordSize;
  for (auto _ : state) {
    dest->Blt(&d, source.Get(), &s, DDBLT_KEYSRC | DDBLT_DONOTWAIT, &fx);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KeyedCopy60x75);

void BM_StretchedCopy400x300To408x345(benchmark::State& state) {
  TDisplay display;
  auto source = display.Surface(Pattern(400, 300, 3));
  auto dest = display.Surface(TPixelImage(408, 345));
  // Widens by 8 columns and heightens by 45 rows, filling the destination completely.
  const TRect s{0, 0, 400, 300}, d{0, 0, 408, 345};
  for (auto _ : state) {
    dest->Blt(&d, source.Get(), &s, 0, nullptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StretchedCopy400x300To408x345)->ComputeStatistics("min", Least);

// One frame of walk mode: a new back buffer, the panorama in two parts, the
// child, the player line, the speech bubble, and the copy to the window.
void BM_WalkFrame(benchmark::State& state) {
  // Disabled, so no file writing is timed. It lives in a variable because the presenter takes the
  // variable's address.
  TLog* log = new TLog("LOG.txt", false);
  TBenchWindow window(408, 345);
  HRESULT result = DD_OK;
  auto video = std::make_unique<TVideoDXWin>(&log, &window, 408, 345, 200, 100, result);
  if (result != DD_OK) {
    state.SkipWithError("presenter not created");
    return;
  }
  // Pictures and surfaces are made before the loop, so their creation is not part of the frame
  // time.
  const TPicture scene1(Pattern(400, 300, 4)), scene2(Pattern(400, 300, 5)), child(Sprite(60, 75));
  std::unique_ptr<TSurfaceDX> panorama1(video->AddSurface("00taman1.jpg", 400, 300, &scene1));
  std::unique_ptr<TSurfaceDX> panorama2(video->AddSurface("01taman2.jpg", 400, 300, &scene2));
  // Ten bytes: the marker, two zero offset bytes and the seven letters of the name. Without the
  // length the name would end at the first zero.
  std::unique_ptr<TSurfaceDX> frame(video->AddSurface(std::string("\xCA\0\0Kid.VKT", 10), 60, 75, &child));
  const std::vector<std::string> bubble = {"Ayo masuk ke ", "rumah ini dan ", "belajar!"};
  const int offset = 137;

  for (auto _ : state) {
    // Makes a new back buffer for each frame, so that creation is part of the measured cost.
    video->SetSize(408, 345);
    video->SetOrigin(200, 100);
    // With offset 137, columns 137 to 399 of the first picture fill 0 to 262, and the second
    // picture's first 137 columns fill 263 to 399. The last 8 columns and the rows from 300 down
    // stay as SetSize left them.
    video->DrawAll({0, 0, 400 - offset, 300}, panorama1.get(), {offset, 0, 400, 300});
    video->DrawAll({400 - offset, 0, 400, 300}, panorama2.get(), {0, 0, offset, 300});
    video->Draw({160, 225, 220, 300}, frame.get(), {0, 0, 60, 75});

    HDC dc = nullptr;
    // A surface cannot be copied to or from while its device context is out, so it is released
    // before Flip. The inner block destroys the canvas before its context is given back.
    video->GetBackBuffer()->GetDC(&dc);
    {
      TCanvas canvas(dc);
      canvas.Font.Name = "Arial";
      canvas.Font.Style = {fsBold};
      canvas.Brush.Style = bsClear;
      canvas.Font.Size = 20;
      canvas.Font.Color = RGB(200, 30, 30);
      canvas.TextOut(10, 10, "Budi");
      canvas.Font.Size = 12;
      canvas.Font.Color = clBlack;
      canvas.TextOut(280, 15, "Nilai: 125");
    }
    video->GetBackBuffer()->ReleaseDC(dc);

    // The bubble takes a context of its own, so a frame pays for two pairs of GetDC and ReleaseDC.
    video->GetBackBuffer()->GetDC(&dc);
    {
      TCanvas canvas(dc);
      canvas.Font.Name = "Arial Black";
      canvas.Font.Style = {fsBold};
      canvas.Font.Size = 12;
      const int h = canvas.TextHeight("A");
      int w = 0;
      // The widest line sets the bubble's width, so the text is measured after the font is chosen.
      for (const std::string& line : bubble) w = std::max(w, canvas.TextWidth(line));
      canvas.Pen.Color = clBlack;
      canvas.Brush.Style = bsSolid;
      canvas.Brush.Color = clWhite;
      const int n = static_cast<int>(bubble.size());
      // The bubble is centred on column 200 with 20 pixels spare on each side: a width of 100
      // gives 130 to 270. Three lines make it four line heights tall. Each line is centred on the
      // same column.
      canvas.RoundRect(180 - w / 2, 100, 220 + w / 2, 100 + (n + 1) * h, 10, 10);
      for (int i = 0; i < n; ++i)
        canvas.TextOut(200 - canvas.TextWidth(bubble[i]) / 2, 105 + i * h, bubble[i]);
    }
    video->GetBackBuffer()->ReleaseDC(dc);

    video->Flip();
    benchmark::ClobberMemory();
  }
  // Surfaces go before the presenter that made them, and the log goes last because the presenter
  // holds the address of its variable.
  frame.reset();
  panorama2.reset();
  panorama1.reset();
  video.reset();
  delete log;
}
// In microseconds, the target of half a millisecond reads as 500.
BENCHMARK(BM_WalkFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
