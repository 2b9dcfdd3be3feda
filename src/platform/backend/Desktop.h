#pragma once
// A small desktop drawn into one image: the windows stand where the program
// puts them, in their stacking order, a framed window with its frame (4 pixels
// left, right and bottom, 24 on top with the title bar and the close button,
// as the forms layer counts them). Used by a backend that has one drawing
// surface for every window (the web page's canvas); it also tells what a point
// of the desktop is over.
#include <cstdint>
#include <map>
#include <vector>

#include "Backend.h"

class TDesktop {
 public:
  static constexpr int FrameSide = 4;
  static constexpr int FrameCaption = 24;

  struct TWindow {
    TWindowOptions Options;
    bool Visible = false;
    int X = 0, Y = 0;  // the client area's top-left corner on the desktop
    TCursorShape Cursor = TCursorShape::Arrow;
    TPixelImage Client;  // the client pixels presented last
  };

  // What lies under a point of the desktop.
  enum class TPart : std::uint8_t { Desktop, Client, Caption, CloseButton, Frame };
  struct THit {
    TBackendWindow Window = 0;  // 0 for the bare desktop
    TPart Part = TPart::Desktop;
    int X = 0, Y = 0;           // in the window's client coordinates
  };

  TDesktop(int width, int height);

  int Width() const { return Image.Width; }
  int Height() const { return Image.Height; }

  // A new window is hidden and on top of the others.
  TBackendWindow Create(const TWindowOptions& options);
  void Destroy(TBackendWindow window);
  // Null for an unknown window. Whoever changes a window calls Invalidate().
  TWindow* Find(TBackendWindow window);
  const TWindow* Find(TBackendWindow window) const;
  // Puts the window above the others (below those that stay on top, unless it
  // stays on top itself).
  void Raise(TBackendWindow window);
  // Windows, bottom first.
  const std::vector<TBackendWindow>& Stacking() const { return Order; }

  // The client area and frame of a window on the desktop.
  static TRect OuterRect(const TWindow& window);
  static TRect CloseButtonRect(const TWindow& window);
  THit HitTest(int x, int y) const;
  // The part of the desktop worth showing: the visible windows with their
  // frames, within the desktop; with topmostAlone, the topmost visible window
  // alone when it stays on top (a message box, a screen kept above the
  // others). The whole desktop when no window is visible.
  TRect ViewBounds(bool topmostAlone) const;

  // Something changed since the last drawing.
  void Invalidate() { Dirty = true; }
  bool NeedsDrawing() const { return Dirty; }
  // Draws the desktop and every visible window, bottom first.
  const TPixelImage& Draw();

 private:
  void DrawWindow(const TWindow& window);
  void DrawFrame(const TWindow& window, const TRect& outer);
  void DrawTitle(const TWindow& window, const TRect& caption);
  void FillRect(const TRect& rect, std::uint32_t pixel);
  std::vector<TBackendWindow> TopFirst() const;

  TPixelImage Image;
  std::map<TBackendWindow, TWindow> Windows;
  std::vector<TBackendWindow> Order;
  TBackendWindow NextWindow = 1;
  bool Dirty = true;
};
