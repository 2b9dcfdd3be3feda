#pragma once
// Colours shared by the pictures drawn in code, matching the SVG sources'
// palette (assets/README.md): a warm dark brown ink for every outline.
#include <cairo.h>

namespace assetgen {

struct Colour {
  double R, G, B;
};

constexpr Colour kInk{0.29, 0.18, 0.14};  // #4a2f23

inline void SetColour(cairo_t* cr, Colour c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

}  // namespace assetgen
