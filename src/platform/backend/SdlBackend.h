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
// pixels); NUMBRINA_SCALE=N in the environment forces the factor.
std::unique_ptr<TBackend> CreateSdlBackend();
