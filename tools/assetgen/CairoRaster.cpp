/*
 * Renders SVG files onto Cairo surfaces and converts the result to TPixelImage. A Raster owns the
 * surface and its context; DrawSvg calls layer pictures on it, and a conversion then reads it back
 * through Argb. ToPixelsOver blends the drawing with a solid background, while ToKeyedPixels
 * reserves pure black for transparency and closes tiny gaps. Each SVG function opens its file
 * afresh and reports a failure as ToolError.
 */
#include "CairoRaster.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace assetgen {

// Cairo reports a failed surface through its status, not a null pointer, so the check can follow
// the creation of the context.
Raster::Raster(int width, int height)
    : W(width), H(height), Image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      Context(cairo_create(Image)) {
  if (cairo_surface_status(Image) != CAIRO_STATUS_SUCCESS)
    throw ToolError("cannot create a drawing surface of " + std::to_string(width) + " x " +
                    std::to_string(height));
}

Raster::~Raster() {
  if (Context) cairo_destroy(Context);
  if (Image) cairo_surface_destroy(Image);
}

// Ownership moves to the new object; the nulls keep the old one's destructor from freeing the same
// surface and context again.
Raster::Raster(Raster&& other) noexcept
    : W(other.W), H(other.H), Image(other.Image), Context(other.Context) {
  other.Image = nullptr;
  other.Context = nullptr;
}

// Returns the pixel with alpha in the top byte and colours premultiplied by it. The flush
// completes pending drawing before memory is read directly. Stride is in bytes and may include
// padding, so the row is found before the cast. Coordinates are not checked.
std::uint32_t Raster::Argb(int x, int y) const {
  cairo_surface_flush(Image);
  const unsigned char* data = cairo_image_surface_get_data(Image);
  const int stride = cairo_image_surface_get_stride(Image);
  return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride)[x];
}

void Raster::Fill(double r, double g, double b) {
  cairo_save(Context);
  cairo_set_source_rgb(Context, r, g, b);
  cairo_paint(Context);
  cairo_restore(Context);
}

namespace {

struct HandleDeleter {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// At 96 dots per inch a width of 1in becomes 96 pixels. This is set before the handle is returned,
// so measuring and drawing agree on the scale.
Handle OpenSvg(const std::filesystem::path& file) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
  if (!handle) {
    std::string text = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw ToolError("cannot read " + file.string() + ": " + text);
  }
  rsvg_handle_set_dpi(handle, 96.0);
  return Handle(handle);
}

// Takes over the error and frees it, which is why its message is copied first.
[[noreturn]] void ThrowRsvg(const std::filesystem::path& file, GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  throw ToolError("cannot draw " + file.string() + ": " + text);
}

// Undoes premultiplication, rounding to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
// = 128. Alpha must not be 0.
std::uint8_t Unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

}  // namespace

SvgSize SvgIntrinsicSize(const std::filesystem::path& file) {
  Handle handle = OpenSvg(file);
  SvgSize size;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &size.Width, &size.Height))
    throw ToolError(file.string() + " has no width and height in pixels");
  return size;
}

// The document is scaled to fit the rectangle with its proportions kept. The raster can be const
// because only the surface behind its context changes.
void DrawSvg(const Raster& raster, const std::filesystem::path& file, double x, double y,
             double w, double h) {
  Handle handle = OpenSvg(file);
  RsvgRectangle viewport{x, y, w, h};
  GError* error = nullptr;
  if (!rsvg_handle_render_document(handle.get(), raster.Cr(), &viewport, &error))
    ThrowRsvg(file, error);
}

SvgBox SvgElementBox(const std::filesystem::path& file, const std::string& id) {
  Handle handle = OpenSvg(file);
  const std::string ref = "#" + id;
  if (!rsvg_handle_has_sub(handle.get(), ref.c_str()))
    throw ToolError(file.string() + " has no element with id \"" + id + "\"");
  double w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h))
    throw ToolError(file.string() + " has no width and height in pixels");
  // A viewport of the intrinsic size means no scaling, so the box is in the document's own pixels.
  const RsvgRectangle viewport{0, 0, w, h};
  RsvgRectangle ink{}, logical{};
  GError* error = nullptr;
  if (!rsvg_handle_get_geometry_for_layer(handle.get(), ref.c_str(), &viewport, &ink, &logical,
                                          &error))
    ThrowRsvg(file, error);
  // The logical box leaves out stroke width, which the ink box would include.
  return {logical.x, logical.y, logical.width, logical.height};
}

TPixelImage ToOpaquePixels(const Raster& raster) { return ToPixelsOver(raster, 0x000000); }

// The background fills what alpha leaves open, rounded to nearest: channel 64 at alpha 128 over
// 200 gives 64 + (200 * 127 + 127) / 255 = 164.
TPixelImage ToPixelsOver(const Raster& raster, std::uint32_t background) {
  TPixelImage out(raster.Width(), raster.Height());
  const std::uint32_t bgR = (background >> 16) & 0xFF, bgG = (background >> 8) & 0xFF,
                      bgB = background & 0xFF;
  for (int y = 0; y < raster.Height(); ++y)
    for (int x = 0; x < raster.Width(); ++x) {
      const std::uint32_t p = raster.Argb(x, y);
      const std::uint32_t a = p >> 24;
      // Premultiplied source over an opaque background.
      const std::uint32_t r = ((p >> 16) & 0xFF) + (bgR * (255 - a) + 127) / 255;
      const std::uint32_t g = ((p >> 8) & 0xFF) + (bgG * (255 - a) + 127) / 255;
      const std::uint32_t b = (p & 0xFF) + (bgB * (255 - a) + 127) / 255;
      out.At(x, y) = (std::min<std::uint32_t>(r, 255) << 16) | (std::min<std::uint32_t>(g, 255) << 8) |
                     std::min<std::uint32_t>(b, 255);
    }
  return out;
}

namespace {

// Enclosed transparent areas this small are gaps between touching shapes, not
// holes meant to show the background: they are filled with their neighbours'
// colours so the picture has no pinholes.
constexpr int kLargestGap = 16;

void FillPinholes(TPixelImage& image) {
  const int w = image.Width, h = image.Height;
  std::vector<char> seen(image.Pixels.size(), 0);
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      // Marks outlast each area, so a large or open one is walked only once.
      if (image.At(x0, y0) != 0 || seen[y0 * w + x0]) continue;
      std::vector<std::pair<int, int>> area{{x0, y0}};
      seen[y0 * w + x0] = 1;
      bool open = false;
      // The list is both the queue and the finished area. Its entries are copied out because
      // push_back may move them.
      for (std::size_t i = 0; i < area.size(); ++i) {
        const auto [x, y] = area[i];
        open |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
        // Only side neighbours join, so an area touching another just at a corner counts as
        // separate.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (image.Contains(nx, ny) && image.At(nx, ny) == 0 && !seen[ny * w + nx]) {
            seen[ny * w + nx] = 1;
            area.push_back({nx, ny});
          }
        }
      }
      // Areas of up to 15 pixels are filled; 16 or more, or any that reach the image's edge, stay
      // transparent.
      if (open || area.size() >= kLargestGap) continue;
      // Fill from the rim inwards with the mean of the filled neighbours.
      for (std::size_t filled = 0; filled < area.size();) {
        for (auto& [x, y] : area) {
          if (x < 0) continue;
          std::uint32_t r = 0, g = 0, b = 0, n = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              if (!image.Contains(x + dx, y + dy)) continue;
              const std::uint32_t p = image.At(x + dx, y + dy);
              if (p == 0) continue;
              r += p >> 16, g += (p >> 8) & 0xFF, b += p & 0xFF, ++n;
            }
          if (n == 0) continue;
          std::uint32_t pixel = ((r / n) << 16) | ((g / n) << 8) | (b / n);
          // A mean can round down to 0, as for 0x010000 and 0x000001, which would leave the pixel
          // transparent.
          image.At(x, y) = pixel ? pixel : 0x010101;
          // Marks the entry as filled, so later passes skip it and it is counted once.
          x = -1;
          ++filled;
        }
      }
    }
}

}  // namespace

TPixelImage ToKeyedPixels(const Raster& raster) {
  TPixelImage out(raster.Width(), raster.Height());
  for (int y = 0; y < raster.Height(); ++y)
    for (int x = 0; x < raster.Width(); ++x) {
      const std::uint32_t p = raster.Argb(x, y);
      const std::uint32_t a = p >> 24;
      // Transparency is all or nothing here: alpha 127 is dropped, 128 is kept at full colour.
      if (a < 128) continue;  // stays pure black: transparent
      std::uint32_t r = Unpremultiply((p >> 16) & 0xFF, a);
      std::uint32_t g = Unpremultiply((p >> 8) & 0xFF, a);
      std::uint32_t b = Unpremultiply(p & 0xFF, a);
      // Black artwork becomes 0x010101, or it would vanish as transparent.
      if (r == 0 && g == 0 && b == 0) r = g = b = 1;
      out.At(x, y) = (r << 16) | (g << 8) | b;
    }
  // Needs the complete image, since pixels not yet converted would look like gaps.
  FillPinholes(out);
  return out;
}

}  // namespace assetgen
