#pragma once
// How a window's client pixels reach the screen, scaled by the backend's
// whole factor. Two kinds:
//   an SDL renderer: the picture goes up as a texture and the GPU scales it;
//   the window's own surface: the picture is scaled here into the memory the
//     display shares with the program (MIT-SHM on X11) and handed over. Where
//     the display has no GPU, OpenGL is emulated in software: a renderer then
//     costs tens of milliseconds to make (a context, shaders compiled) and
//     more for every frame than this copy does.
#include <SDL.h>

#include <memory>

#include "Types.h"

class TSdlPresenter {
 public:
  virtual ~TSdlPresenter() = default;
  // Takes the client pixels for the next Show. False when SDL could not
  // take them (nothing new is shown then).
  virtual bool Upload(const TPixelImage& client) = 0;
  // Puts the pixels last taken on the screen; last is a copy of them, for a
  // kind that must take them again (a surface made anew at another size).
  virtual void Show(const TPixelImage& last) = 0;
};

// Both raise Exception with SDL's text when the window cannot get one.
std::unique_ptr<TSdlPresenter> CreateRendererPresenter(SDL_Window* window);
std::unique_ptr<TSdlPresenter> CreateSurfacePresenter(SDL_Window* window);

// Whether windows should present through their surfaces: the display offers
// no GPU (an X server without DRI, such as Xvfb or a remote display) and no
// renderer was asked for by name (SDL_RENDER_DRIVER).
// The x11 driver is the only one asked: elsewhere SDL's renderer stays.
bool PreferWindowSurfaces(SDL_Window* window);
