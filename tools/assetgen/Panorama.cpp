/*
 * Turns a text layout into the scene pictures of one continuous walk. ParseLayout reads the whole
 * text before a pixel is drawn, so a faulty line stops the run with its number. DrawPanorama then
 * works out position and size for each placement and passes it to DrawWrapped; later lines paint
 * over earlier ones, so their order is the stacking order. WritePanorama cuts the finished strip
 * into scenes side by side.
 */
#include "Panorama.h"

#include <sstream>

#include "CommandLines.h"
#include "DoorSpots.h"
#include "ImageFiles.h"
#include "CairoRaster.h"

namespace assetgen {

namespace {

[[noreturn]] void LayoutError(int line, const std::string& what) {
  throw ToolError("layout.txt line " + std::to_string(line) + ": " + what);
}

// The range check here is what lets DrawPanorama index kDoorSpots without testing again.
int DoorNumber(std::istringstream& in, int line) {
  int door = -1;
  if (!(in >> door) || door < 0 || door >= static_cast<int>(kDoorSpots.size()))
    LayoutError(line, "door number 0 to 3 expected");
  return door;
}

// Takes the words left on the line, in whatever order they stand; if scale is given twice, the
// last one counts. Messages use p.Line, so that must be set before the call.
void ReadOptions(std::istringstream& in, Placement& p) {
  std::string word;
  while (in >> word) {
    if (word == "flip") {
      p.Flip = true;
    } else if (word == "scale") {
      if (!(in >> p.Scale) || p.Scale <= 0) LayoutError(p.Line, "scale needs a positive number");
    } else {
      LayoutError(p.Line, "unknown option \"" + word + "\"");
    }
  }
}

// Draws one SVG stretched to w x h with its top-left corner at strip x, and
// again one strip width away when it reaches over either end, so the ring has
// no seam.
void DrawWrapped(const Raster& strip, const std::filesystem::path& file, const SvgSize& size,
                 double x, double y, double w, double h, bool flip) {
  // On a strip 2000 wide, a picture at x 1900 with width 300 is tried at 1900, 3900 and -100: the
  // second is skipped, the third fills columns 0 to 200.
  for (double shift : {0.0, double(kStripWidth), -double(kStripWidth)}) {
    const double left = x + shift;
    if (left + w <= 0 || left >= kStripWidth) continue;
    cairo_t* cr = strip.Cr();
    cairo_save(cr);
    // For a flipped picture the origin moves to its right edge and the negative x scale below
    // draws leftwards, so it covers the same columns as an unflipped one.
    cairo_translate(cr, flip ? left + w : left, y);
    cairo_scale(cr, (flip ? -w : w) / size.Width, h / size.Height);
    DrawSvg(strip, file, 0, 0, size.Width, size.Height);
    cairo_restore(cr);
  }
}

}  // namespace

std::vector<Placement> ParseLayout(const std::string& text) {
  std::vector<Placement> out;
  ForEachCommandLine(text, [&](int number, const std::string& command, std::istringstream& in) {
    Placement p;
    p.Line = number;
    if (command == "draw") {
      p.How = Placement::Kind::Draw;
      if (!(in >> p.File >> p.X >> p.Y)) LayoutError(number, "draw FILE X Y expected");
    } else if (command == "house") {
      p.How = Placement::Kind::House;
      p.Door = DoorNumber(in, number);
      if (!(in >> p.File >> p.Y)) LayoutError(number, "house DOOR FILE Y expected");
    } else if (command == "doorstep") {
      p.How = Placement::Kind::Doorstep;
      p.Door = DoorNumber(in, number);
      if (!(in >> p.File >> p.Y)) LayoutError(number, "doorstep DOOR FILE Y expected");
    } else {
      LayoutError(number, "unknown command \"" + command + "\"");
    }
    ReadOptions(in, p);
    out.push_back(p);
  });
  return out;
}

TPixelImage DrawPanorama(const std::filesystem::path& folder) {
  const auto bytes = ReadBytes(folder / "layout.txt");
  const auto layout = ParseLayout(std::string(bytes.begin(), bytes.end()));
  Raster strip(kStripWidth, kSceneHeight);
  for (const Placement& p : layout) {
    const auto file = folder / p.File;
    const SvgSize size = SvgIntrinsicSize(file);
    double w = size.Width * p.Scale, h = size.Height * p.Scale;
    double x = p.X;
    // ParseLayout sets Door for house and doorstep lines, so the two branches that use spot find
    // it non-null.
    const DoorSpot* spot = p.Door >= 0 ? &kDoorSpots[p.Door] : nullptr;
    if (p.How == Placement::Kind::House) {
      // The element "door" of the house lands centred on its doorstep.
      const SvgBox door = SvgElementBox(file, "door");
      // With a door at 40, 20 wide, and scale 2, the middle lies at 100; flipped in a house drawn
      // 400 wide it lies at 300. Subtracting it from the doorstep's middle gives the left edge.
      double doorMiddle = (door.X + door.Width / 2) * p.Scale;
      if (p.Flip) doorMiddle = w - doorMiddle;
      x = spot->Left + spot->Width() / 2.0 - doorMiddle;
    } else if (p.How == Placement::Kind::Doorstep) {
      // The width is stretched to the doorstep whatever the scale, which then affects the height
      // alone.
      x = spot->Left;
      w = spot->Width();
    }
    DrawWrapped(strip, file, size, x, p.Y, w, h, p.Flip);
  }
  return ToOpaquePixels(strip);
}

void WritePanorama(const std::filesystem::path& assets, const std::filesystem::path& game) {
  const TPixelImage strip = DrawPanorama(assets / "panorama");
  for (int scene = 0; scene < kSceneCount; ++scene) {
    TPixelImage part(kSceneWidth, kSceneHeight);
    // Scene 2 starts at column 2 * kSceneWidth of the strip, so neighbouring pictures meet without
    // overlap.
    for (int y = 0; y < kSceneHeight; ++y)
      for (int x = 0; x < kSceneWidth; ++x) part.At(x, y) = strip.At(scene * kSceneWidth + x, y);
    WriteJpeg(game / kSceneFiles[scene], part);
  }
}

}  // namespace assetgen
