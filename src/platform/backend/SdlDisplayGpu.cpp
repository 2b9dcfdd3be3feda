// Kept apart from the rest of the backend: the X11 headers define names
// (None, Bool, Status, ...) that clash with the game's own.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

#include "SdlPresenter.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace {

// An X server renders OpenGL on a GPU only when it lets clients reach the
// GPU directly (DRI3, or the older DRI2); without either, Mesa emulates
// OpenGL on the processor.
bool X11DisplayOffersGpu(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(info.info.x11.display, "DRI3", &opcode, &event, &error) ||
         XQueryExtension(info.info.x11.display, "DRI2", &opcode, &event, &error);
#else
  (void)window;
  return true;
#endif
}

}  // namespace

bool PreferWindowSurfaces(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return false;
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked && *asked) return false;
  return !X11DisplayOffersGpu(window);
}
