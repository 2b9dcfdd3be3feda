/*
 * Draws three pictures, encodes each once as BMP bytes and delivers those bytes twice: as files in
 * one folder and as arrays in a generated C++ header and source. The list in WriteLoginPictures
 * drives the file names, the array names and the generated lookup. The comment text in Header
 * repeats the names and sizes by hand, so it has to change together with the list.
 */
#include "LoginPictures.h"

#include <cairo.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "CairoRaster.h"
#include "ImageFiles.h"
#include "KidFrames.h"

namespace assetgen {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

struct LoginPicture {
  std::string Name;
  std::vector<std::uint8_t> Bmp;
};

std::vector<std::uint8_t> Child() {
  Raster raster(90, 108);
  cairo_t* cr = raster.Cr();
  // A soft shadow on the floor, then the waving child at 1.44 times the walk size.
  cairo_set_source_rgba(cr, 0.29, 0.18, 0.14, 0.18);
  // The scale turns a unit circle into an ellipse 60 wide and 8 high. Cairo keeps the path across
  // the restore, so the fill uses the ellipse while later drawing starts from unscaled space.
  cairo_save(cr);
  cairo_translate(cr, 45, 104);
  cairo_scale(cr, 30, 4);
  cairo_arc(cr, 0, 0, 1, 0, 6.2832);
  cairo_restore(cr);
  cairo_fill(cr);
  const double scale = 108.0 / 75.0;
  // Centres the 60-wide frame: 45 - 30 * 1.44 = 1.8, so it spans 1.8 to 88.2 of the 90 pixels. The
  // soles at row 72.5 land at 104.4, on the shadow centred at 104.
  cairo_translate(cr, 45 - 30 * scale, 0);
  cairo_scale(cr, scale, scale);
  DrawKidFront(cr, true);
  return EncodeBmp24(ToPixelsOver(raster, kWhite));
}

std::vector<std::uint8_t> FromSvg(const std::filesystem::path& file, int width, int height) {
  Raster raster(width, height);
  DrawSvg(raster, file, 0, 0, width, height);
  return EncodeBmp24(ToPixelsOver(raster, kWhite));
}

// "Child.bmp" becomes "kChildbmp". Dots are all that is removed, so a picture name must hold no
// other character that C++ forbids in an identifier.
std::string Identifier(const std::string& name) {
  std::string id = "k";
  for (char c : name)
    if (c != '.') id += c;
  return id;
}

std::string Header() {
  return "#pragma once\n"
         "// Made by numbrina-assetgen from assets/login and the walking child's drawing.\n"
         "// The pictures stored with the name-entry window, as the bytes of BMP files.\n"
         "#include <cstddef>\n\n"
         "// name: \"Child.bmp\" (90 x 108), \"Bubble.bmp\" (221 x 70) or \"DevLogo.bmp\" (200 x 52).\n"
         "// Returns the file's bytes and sets size; nullptr and size 0 for any other name.\n"
         "const unsigned char* LoginPicture(const char* name, std::size_t& size);\n";
}

std::string Source(const std::vector<LoginPicture>& pictures) {
  std::string text =
      "// Made by numbrina-assetgen from assets/login and the walking child's drawing.\n"
      "#include \"LoginPictures.h\"\n\n#include <cstring>\n\nnamespace {\n\n";
  // Each byte prints as six characters, such as " 0x0a,", plus the terminating zero.
  char hex[8];
  for (const LoginPicture& p : pictures) {
    text += "const unsigned char " + Identifier(p.Name) + "[] = {";
    for (std::size_t i = 0; i < p.Bmp.size(); ++i) {
      if (i % 20 == 0) text += "\n   ";
      std::snprintf(hex, sizeof hex, " 0x%02x,", p.Bmp[i]);
      text += hex;
    }
    text += "\n};\n\n";
  }
  text += "}  // namespace\n\nconst unsigned char* LoginPicture(const char* name, std::size_t& size) {\n";
  for (const LoginPicture& p : pictures)
    text += "  if (std::strcmp(name, \"" + p.Name + "\") == 0) {\n    size = sizeof " +
            Identifier(p.Name) + ";\n    return " + Identifier(p.Name) + ";\n  }\n";
  text += "  size = 0;\n  return nullptr;\n}\n";
  return text;
}

}  // namespace

void WriteLoginPictures(const std::filesystem::path& assets, const std::filesystem::path& loginf,
                        const std::filesystem::path& generated) {
  const std::vector<LoginPicture> pictures{
      {"Child.bmp", Child()},
      {"Bubble.bmp", FromSvg(assets / "login" / "Bubble.svg", 221, 70)},
      {"DevLogo.bmp", FromSvg(assets / "login" / "DevLogo.svg", 200, 52)},
  };
  for (const LoginPicture& p : pictures) WriteBytes(loginf / p.Name, p.Bmp);
  const std::string header = Header(), source = Source(pictures);
  WriteBytes(generated / "LoginPictures.h", {header.begin(), header.end()});
  WriteBytes(generated / "LoginPictures.cpp", {source.begin(), source.end()});
}

}  // namespace assetgen
