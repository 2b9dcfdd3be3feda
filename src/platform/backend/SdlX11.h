#pragma once
// What the backend asks the X server behind SDL's x11 driver. Kept apart from
// the rest: X11's headers define names (None, Bool, Status, ...) that clash
// with the game's own.
#include <SDL.h>

#include <functional>

struct _XDisplay;  // Xlib's Display

// Whether the X server lets OpenGL reach a GPU (DRI3, or the older DRI2);
// without either Mesa emulates OpenGL on the processor. True when the
// window is not on an X server.
bool X11DisplayOffersGpu(SDL_Window* window);

// Runs save when the connection to the X server is lost (the server ended or
// the session was closed), before Xlib ends the process as it must after such
// an error: whatever the handler Xlib had before still runs after save. An
// empty function runs nothing. Only the last one set runs.
void SetX11ConnectionLostSave(std::function<void()> save);

// The connection to the X server the window is on; null when it is not on one.
_XDisplay* X11ConnectionOf(SDL_Window* window);

// Main thread: sends what the program asked of the server, then waits until
// the server has sent something (or had already), wakeFd is readable, or
// timeoutMs milliseconds passed (-1: no limit). Returns early when a signal
// interrupts the wait.
void X11WaitForInput(_XDisplay* display, int wakeFd, int timeoutMs);
