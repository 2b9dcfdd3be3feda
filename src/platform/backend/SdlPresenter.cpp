#include "SdlPresenter.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "PixelStretch.h"
#include "SdlX11.h"
#include "SysUtils.h"

namespace {

[[noreturn]] void RaiseWindowError() { throw Exception(std::string("Cannot create window: ") + SDL_GetError()); }

class TRendererPresenter : public TSdlPresenter {
 public:
  explicit TRendererPresenter(SDL_Window* window) {
    Renderer = SDL_CreateRenderer(window, -1, 0);
    if (!Renderer) Renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!Renderer) RaiseWindowError();
  }
  ~TRendererPresenter() override {
    if (Texture) SDL_DestroyTexture(Texture);
    SDL_DestroyRenderer(Renderer);
  }
  TRendererPresenter(const TRendererPresenter&) = delete;
  TRendererPresenter& operator=(const TRendererPresenter&) = delete;

  bool Upload(const TPixelImage& client) override {
    if (!Texture || TextureWidth != client.Width || TextureHeight != client.Height) {
      if (Texture) SDL_DestroyTexture(Texture);
      Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, client.Width,
                                  client.Height);
      TextureWidth = client.Width;
      TextureHeight = client.Height;
      if (!Texture) return false;
    }
    SDL_UpdateTexture(Texture, nullptr, client.Pixels.data(), client.Width * 4);
    return true;
  }

  void Show(const TPixelImage&) override {
    SDL_RenderClear(Renderer);
    if (Texture) SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
    SDL_RenderPresent(Renderer);
  }

 private:
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  int TextureWidth = 0, TextureHeight = 0;
};

// The surface is SDL's: made again by SDL_GetWindowSurface after the window
// changed size, so every showing scales the last pixels into whatever surface
// the window has now.
class TSurfacePresenter : public TSdlPresenter {
 public:
  explicit TSurfacePresenter(SDL_Window* window) : Window(window) {
    if (!SDL_GetWindowSurface(window)) RaiseWindowError();
  }

  bool Upload(const TPixelImage&) override { return true; }

  void Show(const TPixelImage& last) override {
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (!surface) return;
    if (surface != Mapped || surface->w != MappedWidth || surface->h != MappedHeight) MapAtOnce(*surface);
    if (last.Width > 0 && last.Height > 0) Fill(*surface, last);
    SDL_UpdateWindowSurface(Window);
  }

 private:
  void Fill(SDL_Surface& surface, const TPixelImage& pixels) {
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return;
    if (surface.format->format == SDL_PIXELFORMAT_RGB888 && surface.pitch % 4 == 0) {
      StretchNearest(pixels, static_cast<std::uint32_t*>(surface.pixels), surface.w, surface.h,
                     static_cast<std::size_t>(surface.pitch / 4));
    } else {
      // A display of another depth or order: scale, then convert.
      if (Scratch.Width != surface.w || Scratch.Height != surface.h) Scratch = TPixelImage(surface.w, surface.h);
      StretchNearest(pixels, Scratch.Pixels.data(), surface.w, surface.h, static_cast<std::size_t>(surface.w));
      SDL_ConvertPixels(surface.w, surface.h, SDL_PIXELFORMAT_RGB888, Scratch.Pixels.data(), surface.w * 4,
                        surface.format->format, surface.pixels, surface.pitch);
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  }

  // A new surface is memory shared with the display that this process has
  // not touched yet: map it in one call rather than with a page fault for
  // every 4 KiB of the first picture (about half the cost of that picture
  // for a scaled window). Where the system cannot, the faults come as before.
  void MapAtOnce(const SDL_Surface& surface) {
    Mapped = &surface;
    MappedWidth = surface.w;
    MappedHeight = surface.h;
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(surface.pixels);
    const auto begin = (start + page - 1) & ~(page - 1);
    const auto end = (start + static_cast<std::uintptr_t>(surface.pitch) * static_cast<std::uintptr_t>(surface.h)) &
                     ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
  }

  SDL_Window* Window;
  // The surface last mapped, to know a new one.
  const SDL_Surface* Mapped = nullptr;
  int MappedWidth = 0, MappedHeight = 0;
  TPixelImage Scratch;
};

}  // namespace

std::unique_ptr<TSdlPresenter> CreateRendererPresenter(SDL_Window* window) {
  return std::make_unique<TRendererPresenter>(window);
}

std::unique_ptr<TSdlPresenter> CreateSurfacePresenter(SDL_Window* window) {
  return std::make_unique<TSurfacePresenter>(window);
}

bool PreferWindowSurfaces(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") return false;
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked && *asked) return false;
  return !X11DisplayOffersGpu(window);
}
