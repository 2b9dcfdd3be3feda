#pragma once
// Drawing surfaces of the data tool: a cairo image with premultiplied alpha,
// SVG files drawn onto it, and its conversion to the game's 24-bit pixels.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "Types.h"

namespace assetgen {

// Any failure of the tool: its text names what could not be made and why.
class ToolError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A cairo ARGB image surface with its drawing context, freed together.
class Raster {
 public:
  Raster(int width, int height);
  ~Raster();
  Raster(Raster&& other) noexcept;
  Raster& operator=(Raster&&) = delete;
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;

  int Width() const { return W; }
  int Height() const { return H; }
  cairo_t* Cr() const { return Context; }
  cairo_surface_t* Surface() const { return Image; }

  // Premultiplied 0xAARRGGBB of one pixel (after flushing drawing).
  std::uint32_t Argb(int x, int y) const;
  void Fill(double r, double g, double b);

 private:
  int W, H;
  cairo_surface_t* Image;
  cairo_t* Context;
};

// Size the SVG file asks for, in pixels (its width and height attributes).
struct SvgSize {
  double Width = 0, Height = 0;
};
SvgSize SvgIntrinsicSize(const std::filesystem::path& file);
// Draws the whole SVG file into the rectangle (x, y, w, h) of the raster.
void DrawSvg(const Raster& raster, const std::filesystem::path& file, double x, double y,
             double w, double h);
// Bounds of the element with the given id (without '#'), in pixels of the
// picture drawn at its own size.
struct SvgBox {
  double X = 0, Y = 0, Width = 0, Height = 0;
};
SvgBox SvgElementBox(const std::filesystem::path& file, const std::string& id);

// Opaque pixels: the raster laid over white is never needed, so the alpha is
// dropped after un-premultiplying; fully covered rasters are expected.
TPixelImage ToOpaquePixels(const Raster& raster);
// Pixels for a picture with black as its transparent colour: pixels less than
// half covered become pure black, every other pixel keeps its colour but never
// pure black (it is raised to 1, 1, 1). Tiny enclosed gaps between touching
// shapes are filled, so the picture shows no pinholes.
TPixelImage ToKeyedPixels(const Raster& raster);
// Pixels laid over a solid background colour (0x00RRGGBB).
TPixelImage ToPixelsOver(const Raster& raster, std::uint32_t background);

}  // namespace assetgen
