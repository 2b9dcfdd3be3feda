#pragma once
// Basic graphics types shared by the platform layer and the game.
#include <cstdint>
#include <vector>

// A platform colour value, 0x00BBGGRR.
using TColor = std::uint32_t;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
// System colours on a standard setup.
constexpr TColor clBtnFace = RGB(240, 240, 240);
constexpr TColor clWindow = clWhite;
constexpr TColor clWindowText = clBlack;

// Pixels store 0x00RRGGBB; these convert to and from TColor in one place.
constexpr std::uint32_t ColorToPixel(TColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr TColor PixelToColor(std::uint32_t p) { return ColorToPixel(p); }

// Left, top, right, bottom; right and bottom exclusive.
struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  constexpr std::int32_t Width() const { return Right - Left; }
  constexpr std::int32_t Height() const { return Bottom - Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

struct TPoint {
  std::int32_t X = 0, Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// A 32-bit image: Width x Height pixels of 0x00RRGGBB, rows top-down.
struct TPixelImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;

  TPixelImage() = default;
  TPixelImage(int width, int height, std::uint32_t fill = 0)
      : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, fill) {}
  std::uint32_t* Row(int y) { return Pixels.data() + static_cast<std::size_t>(y) * Width; }
  const std::uint32_t* Row(int y) const { return Pixels.data() + static_cast<std::size_t>(y) * Width; }
  std::uint32_t& At(int x, int y) { return Row(y)[x]; }
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
};

// A device context: the image that a canvas attached to it draws on.
struct TDeviceContext {
  TDeviceContext() = default;
  explicit TDeviceContext(TPixelImage* target) : Target(target) {}

  TPixelImage* Target = nullptr;
  // Where a canvas's point (0, 0) lies in the image, for a control drawn
  // inside its window's pixels.
  TPoint Origin;
  // When HasClip is set, drawing stays inside Clip (image coordinates).
  bool HasClip = false;
  TRect Clip;
};
using HDC = TDeviceContext*;

// What the display layer needs to know of a window: where its client area is on
// the screen and the client pixels that are presented. Forms supply it.
class TWindowHandle {
 public:
  virtual ~TWindowHandle() = default;
  // Screen position of the client area's top-left corner.
  virtual TPoint ClientOrigin() const = 0;
  // The client area's pixels; their size is the client size.
  virtual TPixelImage& ClientPixels() = 0;
  // The same pixels, for a copy that is about to write every pixel of area
  // (client coordinates, clipped to the client area) except those under
  // CoveredClientRects(): only the pixels it will not write need to be the
  // current ones; those it writes may hold anything until then.
  virtual TPixelImage& ClientPixelsToOverwrite(const TRect& area) {
    (void)area;
    return ClientPixels();
  }
  // Client rectangles covered by child controls (a status bar); copies to the
  // screen leave them alone.
  virtual std::vector<TRect> CoveredClientRects() const { return {}; }
  // Told after the display layer changed client pixels, so they get presented.
  virtual void ClientPixelsChanged() {}
};
using HWND = TWindowHandle*;
