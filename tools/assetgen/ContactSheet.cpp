/*
 * Composes built picture files into PNG overviews: one large contact sheet, and a set of smaller
 * pictures for documentation. Files are decoded into pixel images, each image is wrapped in a
 * temporary cairo surface, and a thin drawing helper paints it with its caption onto a raster that
 * is finally written out. Positions follow from fixed scene, margin and label sizes, so each row's
 * top is computed from the row above it. An unreadable input or an unwritable output ends the work
 * with an exception.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CairoRaster.h"
#include "DoorSpots.h"
#include "ImageFiles.h"

namespace assetgen {

namespace {

constexpr int kMargin = 20;
constexpr int kLabel = 18;  // room for a caption above each item

// A cairo surface holding a picture; black shows as a pale tile when keyed,
// so the transparent colour is visible on the sheet.
cairo_surface_t* ToSurface(const TPixelImage& image, bool keyed) {
  // RGB24 ignores the top byte of each pixel, so image values can be stored without adding an
  // alpha.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.Width, image.Height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.Height; ++y) {
    // Rows are found through the stride, since cairo may pad them beyond four bytes a pixel.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < image.Width; ++x) {
      std::uint32_t p = image.At(x, y);
      // Only exact zero counts as transparent. The tile has 6-pixel squares: x 0 to 5 in the top
      // row gives 0xC4D8CE, x 6 to 11 gives 0xD8E8E0.
      if (keyed && p == 0) p = ((x / 6 + y / 6) % 2) ? 0xD8E8E0 : 0xC4D8CE;
      row[x] = p;
    }
  }
  // Pixels written behind cairo's back must be announced, or it may draw from stale cached
  // contents.
  cairo_surface_mark_dirty(s);
  return s;
}

// Borrows the drawing context without owning it, so the raster behind it must outlive the sheet.
class Sheet {
 public:
  explicit Sheet(cairo_t* cr) : Cr(cr) {}

  // The y given is the text's baseline, which is why callers pass a few pixels less than the top
  // of the picture below. Font and colour stay set in the context afterwards.
  void Caption(double x, double y, const std::string& text, double size = 13) {
    cairo_select_font_face(Cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(Cr, size);
    cairo_set_source_rgb(Cr, 0.25, 0.2, 0.2);
    cairo_move_to(Cr, x, y);
    cairo_show_text(Cr, text.c_str());
  }

  // Enlarged pictures keep their pixels crisp; reduced ones are smoothed.
  void Picture(const TPixelImage& image, double x, double y, bool keyed, double scale = 1) {
    cairo_surface_t* s = ToSurface(image, keyed);
    cairo_save(Cr);
    cairo_translate(Cr, x, y);
    cairo_scale(Cr, scale, scale);
    cairo_set_source_surface(Cr, s, 0, 0);
    // The filter belongs to the source pattern, so it can be set only after the surface has become
    // the source.
    cairo_pattern_set_filter(cairo_get_source(Cr), scale >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BEST);
    cairo_paint(Cr);
    // Restoring drops the translation, scale and source together, so the next picture starts from
    // sheet coordinates again.
    cairo_restore(Cr);
    cairo_surface_destroy(s);
  }

 private:
  cairo_t* Cr;
};

TPixelImage JoinStrip(const std::filesystem::path& game) {
  TPixelImage strip(kStripWidth, kSceneHeight);
  for (int scene = 0; scene < kSceneCount; ++scene) {
    const TPixelImage part = ReadJpeg(game / kSceneFiles[scene]);
    // A larger scene is cropped to its 400 by 300 slot, so it cannot run into the next one; a
    // smaller one leaves the rest of the slot as the strip was created.
    for (int y = 0; y < std::min(part.Height, kSceneHeight); ++y)
      for (int x = 0; x < std::min(part.Width, kSceneWidth); ++x)
        strip.At(scene * kSceneWidth + x, y) = part.At(x, y);
  }
  return strip;
}

// The strip with the child standing at each door's middle and the scenes' edges.
void DrawStrip(Sheet& sheet, cairo_t* cr, const TPixelImage& strip,
               const std::vector<TPixelImage>& kid, double top) {
  sheet.Picture(strip, kMargin, top, false);
  for (int scene = 0; scene < kSceneCount; ++scene) {
    const double x = kMargin + scene * kSceneWidth;
    sheet.Caption(x + 4, top - 5, kSceneFiles[scene]);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 1);
    const double dash[] = {4, 4};
    cairo_set_dash(cr, dash, 2, 0);
    // The half pixel centres the one-pixel line on a pixel column; on a whole coordinate it would
    // blur over two.
    cairo_move_to(cr, x + 0.5, top);
    cairo_line_to(cr, x + 0.5, top + kSceneHeight);
    cairo_stroke(cr);
    // The dash pattern stays in the context until cleared and would otherwise affect later
    // strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  for (std::size_t door = 0; door < kDoorSpots.size(); ++door) {
    const DoorSpot& spot = kDoorSpots[door];
    cairo_set_source_rgba(cr, 1, 0.2, 0.5, 0.25);
    // Marks the doorstep along the strip's bottom edge. Door 0 spans columns 580 to 650, giving a
    // bar 71 pixels wide from sheet x 600.
    cairo_rectangle(cr, kMargin + spot.Left, top + kSceneHeight - 6, spot.Width(), 6);
    cairo_fill(cr);
    // For door 0 the middle is 615, so the child's left edge lies at 20 + 615 - 30 = 605.
    const double childLeft = kMargin + spot.Middle() - kChildWidth / 2.0;
    if (kid.size() > 1) {
      // The child as the game draws it: black is transparent.
      TPixelImage frame = kid[1];
      cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.Width, frame.Height);
      cairo_surface_flush(s);
      unsigned char* data = cairo_image_surface_get_data(s);
      const int stride = cairo_image_surface_get_stride(s);
      for (int y = 0; y < frame.Height; ++y)
        for (int x = 0; x < frame.Width; ++x) {
          // Alpha is either 0 or 255 here, so the colour already satisfies cairo's premultiplied
          // format without scaling.
          const std::uint32_t p = frame.At(x, y);
          reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride)[x] =
              p ? 0xFF000000u | p : 0;
        }
      cairo_surface_mark_dirty(s);
      cairo_set_source_surface(cr, s, childLeft, top + kChildY);
      cairo_paint(cr);
      cairo_surface_destroy(s);
    }
    sheet.Caption(childLeft, top + kSceneHeight + 14, "door " + std::to_string(door));
  }
}

}  // namespace

// Expects the target folder to exist, and turns any cairo write failure into a ToolError.
void WritePngOf(const Raster& raster, const std::filesystem::path& png) {
  cairo_surface_flush(raster.Surface());
  if (cairo_surface_write_to_png(raster.Surface(), png.c_str()) != CAIRO_STATUS_SUCCESS)
    throw ToolError("cannot write " + png.string());
}

// The PNG is written as the last step, so an input that fails to load leaves an earlier sheet
// untouched.
void WriteContactSheet(const std::filesystem::path& game, const std::filesystem::path& loginf,
                       const std::filesystem::path& png) {
  const TPixelImage strip = JoinStrip(game);
  const auto kid = ReadBundle(game / "Kid.VKT");
  const auto rewards = ReadBundle(game / "Reward.VKT");
  const char* fullPictures[] = {"BedRoom.jpg", "Frog.jpg", "Cat.jpg", "Girl.jpg", "caravan.jpg", "Frame.jpg"};

  const int width = kMargin * 2 + kStripWidth;
  const int stripTop = kMargin + kLabel;
  // The 30 leaves room for the door captions under the strip, and the label height for the names
  // above the pictures: 38 + 300 + 30 + 18 = 386.
  const int picturesTop = stripTop + kSceneHeight + 30 + kLabel;
  const int secondRowTop = picturesTop + kSceneHeight + kLabel + 10;
  const int kidTop = secondRowTop + kSceneHeight + kLabel + 20;
  const int rewardsTop = kidTop + 2 * 75 + kLabel + 30;
  int rewardsHeight = 0;
  // With no rewards the height stays 0 and the sheet ends one margin below that row's top.
  for (const auto& r : rewards) rewardsHeight = std::max(rewardsHeight, r.Height);
  const int height = rewardsTop + rewardsHeight + kMargin;

  Raster raster(width, height);
  raster.Fill(0.97, 0.95, 0.90);
  cairo_t* cr = raster.Cr();
  Sheet sheet(cr);
  DrawStrip(sheet, cr, strip, kid, stripTop);

  // Pictures: four to a row, then Logo and the layout menu, then the login pictures.
  int slot = 0;
  for (const char* name : fullPictures) {
    // Slots 4 and 5 wrap to columns 0 and 1 of the second row, which leaves column 2 onwards free
    // for the logo block.
    const int x = kMargin + (slot % 4) * (kSceneWidth + 20);
    const int y = slot < 4 ? picturesTop : secondRowTop;
    sheet.Caption(x, y - 5, name);
    sheet.Picture(ReadJpeg(game / name), x, y, false);
    ++slot;
  }
  {
    // Logo with the name-entry pictures under it, and the layout menu beside them.
    const int x = kMargin + 2 * (kSceneWidth + 20);
    sheet.Caption(x, secondRowTop - 5, "Logo.jpg");
    sheet.Picture(ReadJpeg(game / "Logo.jpg"), x, secondRowTop, false);
    int lx = x;
    for (const char* name : {"Child.bmp", "Bubble.bmp", "DevLogo.bmp"}) {
      const auto pictures = ReadBundle(loginf / name);
      sheet.Caption(lx, secondRowTop + 121 + kLabel + 2, name);
      if (!pictures.empty()) sheet.Picture(pictures.front(), lx, secondRowTop + 121 + kLabel + 7, false);
      // An empty bundle still advances by 100 pixels, so the next caption does not land on this
      // one.
      lx += pictures.empty() ? 100 : pictures.front().Width + 20;
    }
    const int sx = lx + 30;
    const auto select = ReadBundle(game / "Select.bmp");
    sheet.Caption(sx, secondRowTop - 5, "Select.bmp");
    if (!select.empty()) sheet.Picture(select.front(), sx, secondRowTop, true);
  }
  // The child's frames at twice their size, numbered.
  sheet.Caption(kMargin, kidTop - 5, "Kid.VKT (twice the size)");
  for (std::size_t i = 0; i < kid.size(); ++i) {
    // A 60-pixel frame is 120 wide when doubled, leaving a gap of 8. Fifteen such frames end at x
    // 1932, inside the 2040-pixel sheet; a sixteenth would be cut off.
    const double x = kMargin + i * 128.0;
    sheet.Picture(kid[i], x, kidTop + 4, true, 2);
    sheet.Caption(x, kidTop + 4 + 150 + 14, std::to_string(i));
  }
  sheet.Caption(kMargin, rewardsTop - 5, "Reward.VKT");
  double rx = kMargin;
  for (const auto& r : rewards) {
    sheet.Picture(r, rx, rewardsTop, true);
    rx += r.Width + 16;
  }
  WritePngOf(raster, png);
}

// Each block below builds one PNG, and its rasters are freed at the block's end before the next
// begins.
void WriteReadmePictures(const std::filesystem::path& game, const std::filesystem::path& docs) {
  std::filesystem::create_directories(docs);
  const auto kid = ReadBundle(game / "Kid.VKT");
  {
    // The strip with the child at each door, at half size.
    Raster full(kStripWidth, kSceneHeight);
    cairo_t* cr = full.Cr();
    Sheet sheet(cr);
    sheet.Picture(JoinStrip(game), 0, 0, false);
    for (const DoorSpot& spot : kDoorSpots) {
      Raster child(kChildWidth, kChildHeight);
      for (int y = 0; y < kChildHeight; ++y)
        for (int x = 0; x < kChildWidth; ++x) {
          // Unlike the contact sheet, which leaves the child out, this throws when the bundle has
          // fewer than two frames.
          const std::uint32_t p = kid.at(1).At(x, y);
          cairo_set_source_rgba(child.Cr(), (p >> 16) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0, p ? 1 : 0);
          // Rectangles on whole pixel coordinates cover exactly one pixel each, so no antialiasing
          // softens the child's edges.
          cairo_rectangle(child.Cr(), x, y, 1, 1);
          cairo_fill(child.Cr());
        }
      cairo_set_source_surface(cr, child.Surface(), spot.Middle() - kChildWidth / 2.0, kChildY);
      cairo_paint(cr);
    }
    Raster half(kStripWidth / 2, kSceneHeight / 2);
    // The composition is finished at full size and then reduced in one pass, so the child and the
    // strip are smoothed alike.
    Sheet(half.Cr()).Picture(ToOpaquePixels(full), 0, 0, false, 0.5);
    WritePngOf(half, docs / "panorama.png");
  }
  {
    Raster quiz(400, 300);
    Sheet sheet(quiz.Cr());
    const char* names[] = {"Frog.jpg", "Cat.jpg", "Girl.jpg", "caravan.jpg"};
    // Pictures of 400 by 300 shrink to 200 by 150 and fill a two by two grid; index 2 goes to (0,
    // 150).
    for (int i = 0; i < 4; ++i) sheet.Picture(ReadJpeg(game / names[i]), (i % 2) * 200, (i / 2) * 150, false, 0.5);
    WritePngOf(quiz, docs / "quiz-pictures.png");
  }
  {
    Raster screens(400, 150);
    Sheet sheet(screens.Cr());
    sheet.Picture(ReadJpeg(game / "BedRoom.jpg"), 0, 0, false, 0.5);
    sheet.Picture(ReadJpeg(game / "Frame.jpg"), 200, 0, false, 0.5);
    WritePngOf(screens, docs / "screens.png");
  }
  {
    // Each 60-pixel frame takes 64 columns, plus a left margin of 4; the height is 75 with 4
    // pixels above and below.
    Raster walk(static_cast<int>(kid.size()) * 64 + 4, 83);
    walk.Fill(0.93, 0.96, 0.94);
    Sheet sheet(walk.Cr());
    for (std::size_t i = 0; i < kid.size(); ++i) sheet.Picture(kid[i], 4 + i * 64.0, 4, true);
    WritePngOf(walk, docs / "walk-frames.png");
  }
  {
    const auto rewards = ReadBundle(game / "Reward.VKT");
    int width = 4, height = 0;
    // The width is summed with the same integer halving and gap of 8 as the drawing loop's step,
    // so the two must change together or the last reward is cut.
    for (const auto& r : rewards) width += r.Width / 2 + 8, height = std::max(height, r.Height / 2);
    Raster row(width, height + 8);
    row.Fill(0.93, 0.96, 0.94);
    Sheet sheet(row.Cr());
    double x = 4;
    for (const auto& r : rewards) {
      sheet.Picture(r, x, 4, true, 0.5);
      x += r.Width / 2 + 8;
    }
    WritePngOf(row, docs / "rewards.png");
  }
}

}  // namespace assetgen
