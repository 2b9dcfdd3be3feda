#pragma once
// What the backend asks the X server behind SDL's x11 driver. Kept apart from
// the rest: X11's headers define names (None, Bool, Status, ...) that clash
// with the game's own.
#include <SDL.h>

// Whether the X server lets OpenGL reach a GPU (DRI3, or the older DRI2);
// without either Mesa emulates OpenGL on the processor. True when the
// window is not on an X server.
bool X11DisplayOffersGpu(SDL_Window* window);
