#pragma once
// What the backend asks the X server behind SDL's x11 driver. Kept apart from
// the rest: X11's headers define names (None, Bool, Status, ...) that clash
// with the game's own.
#include <SDL.h>

#include <functional>

// Whether the X server lets OpenGL reach a GPU (DRI3, or the older DRI2);
// without either Mesa emulates OpenGL on the processor. True when the
// window is not on an X server.
bool X11DisplayOffersGpu(SDL_Window* window);

// Runs save when the connection to the X server is lost (the server ended or
// the session was closed), before Xlib ends the process as it must after such
// an error: whatever the handler Xlib had before still runs after save. An
// empty function runs nothing. Only the last one set runs.
void SetX11ConnectionLostSave(std::function<void()> save);
