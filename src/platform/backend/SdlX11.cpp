#include "SdlX11.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <cstdio>
#include <exception>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// What runs when the connection is lost, and Xlib's handler from before ours.
// Xlib calls its handler without a context of ours, so these are reachable
// from a plain function.
std::function<void()> ConnectionLostSave;
int (*EarlierIOErrorHandler)(Display*) = nullptr;
bool IOErrorHandlerSet = false;

int OnConnectionLost(Display* display) {
  if (ConnectionLostSave) {
    try {
      ConnectionLostSave();
    } catch (const std::exception& error) {
      // No window can show it any more: the terminal's the only place left.
      std::fprintf(stderr, "numbrina: %s\n", error.what());
    }
  }
  return EarlierIOErrorHandler ? EarlierIOErrorHandler(display) : 0;
}
#endif

}  // namespace

bool X11DisplayOffersGpu(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = X11ConnectionOf(window);
  if (!display) return true;
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
         XQueryExtension(display, "DRI2", &opcode, &event, &error);
#else
  (void)window;
  return true;
#endif
}

void SetX11ConnectionLostSave(std::function<void()> save) {
#if defined(SDL_VIDEO_DRIVER_X11)
  ConnectionLostSave = std::move(save);
  if (IOErrorHandlerSet) return;
  EarlierIOErrorHandler = XSetIOErrorHandler(OnConnectionLost);
  IOErrorHandlerSet = true;
#else
  (void)save;
#endif
}

_XDisplay* X11ConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
#else
  (void)window;
  return nullptr;
#endif
}

void X11WaitForInput(_XDisplay* display, int wakeFd, int timeoutMs) {
#if defined(SDL_VIDEO_DRIVER_X11)
  XFlush(display);
  // Events already read from the connection wait in Xlib's own queue.
  if (XPending(display) > 0) return;
  pollfd files[] = {{ConnectionNumber(display), POLLIN, 0}, {wakeFd, POLLIN, 0}};
  poll(files, 2, timeoutMs);
#else
  (void)display;
  pollfd wake{wakeFd, POLLIN, 0};
  poll(&wake, 1, timeoutMs);
#endif
}
