#pragma once
// Real windows on the screen through SDL2.
#include <memory>

#include "Backend.h"

// Starts SDL's video (and events) and returns the backend. Raises Exception
// with a text starting "no display" when no display can be opened (SDL would
// otherwise fall back to its invisible offscreen driver).
//
// Windows are scaled by a whole factor when the desktop is large enough that
// the game's windows stay comfortable to see (nearest neighbour, crisp
// pixels); Scale, or else NUMBRINA_SCALE=N in the environment, forces the
// factor. Fullscreen puts a black window over the whole screen beneath the
// game's windows, which stay at their places; the game's desktop (the screen
// divided by the factor) is centred on it.
struct TSdlOptions {
  int Scale = 0;  // 1 to 8; 0: the largest that fits
  bool Fullscreen = false;
};
std::unique_ptr<TBackend> CreateSdlBackend(const TSdlOptions& options = {});
