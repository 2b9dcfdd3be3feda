// numbrina-assetgen: makes the game's data from the text sources in assets/.
//
//   numbrina-assetgen pictures ASSETS GAME   panorama, single pictures, bundles
//   numbrina-assetgen texts ASSETS GAME      sentence list
//   numbrina-assetgen music ASSETS GAME WORK FLUIDSYNTH OGGENC SOUNDFONT
//                                            tunes, jingles, effects, song list
//   numbrina-assetgen login ASSETS LOGINF GENERATED
//                                            the name-entry window's pictures
//   numbrina-assetgen sheet GAME LOGINF OUT.png
//                                            contact sheet of everything made
//   numbrina-assetgen docs GAME DOCS          small pictures of the data for the README
//   numbrina-assetgen icon ASSETS ICONS       the desktop icon, as SVG and PNG files
//   numbrina-assetgen preview FILE.svg OUT.png [SCALE]
//                                            one SVG source drawn as the tool draws it
//   numbrina-assetgen strip ASSETS OUT.png   the whole panorama strip
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Bundles.h"
#include "ContactSheet.h"
#include "Icon.h"
#include "ImageFiles.h"
#include "LoginPictures.h"
#include "Music.h"
#include "Panorama.h"
#include "Pictures.h"
#include "CairoRaster.h"
#include "Texts.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

struct UsageError {};

int Usage() {
  std::cerr << "usage: numbrina-assetgen pictures|texts ASSETS GAME\n"
               "       numbrina-assetgen music ASSETS GAME WORK FLUIDSYNTH OGGENC SOUNDFONT\n"
               "       numbrina-assetgen login ASSETS LOGINF GENERATED\n"
               "       numbrina-assetgen sheet GAME LOGINF OUT.png\n"
               "       numbrina-assetgen docs GAME DOCS\n"
               "       numbrina-assetgen icon ASSETS ICONS\n"
               "       numbrina-assetgen preview FILE.svg OUT.png [SCALE]\n"
               "       numbrina-assetgen strip ASSETS OUT.png\n";
  return 2;
}

void Run(const std::vector<std::string>& args) {
  const std::string& command = args[0];
  if (command == "pictures" && args.size() == 3) {
    fs::create_directories(args[2]);
    WritePanorama(args[1], args[2]);
    WritePictures(args[1], args[2]);
    WriteBundles(args[1], args[2]);
  } else if (command == "texts" && args.size() == 3) {
    fs::create_directories(args[2]);
    WriteSentences(args[1], args[2]);
  } else if (command == "music" && args.size() == 7) {
    fs::create_directories(args[2]);
    fs::create_directories(args[3]);
    WriteMusic(args[1], args[2], MusicTools{args[3], args[4], args[5], args[6]});
  } else if (command == "login" && args.size() == 4) {
    fs::create_directories(args[2]);
    fs::create_directories(args[3]);
    WriteLoginPictures(args[1], args[2], args[3]);
  } else if (command == "sheet" && args.size() == 4) {
    WriteContactSheet(args[1], args[2], args[3]);
  } else if (command == "docs" && args.size() == 3) {
    WriteReadmePictures(args[1], args[2]);
  } else if (command == "icon" && args.size() == 3) {
    WriteIcons(args[1], args[2]);
  } else if (command == "preview" && (args.size() == 3 || args.size() == 4)) {
    const double scale = args.size() == 4 ? std::stod(args[3]) : 1.0;
    const SvgSize size = SvgIntrinsicSize(args[1]);
    Raster raster(static_cast<int>(size.Width * scale + 0.5), static_cast<int>(size.Height * scale + 0.5));
    raster.Fill(0.6, 0.7, 0.65);
    DrawSvg(raster, args[1], 0, 0, raster.Width(), raster.Height());
    WritePng(args[2], ToOpaquePixels(raster));
  } else if (command == "strip" && args.size() == 3) {
    WritePng(args[2], DrawPanorama(fs::path(args[1]) / "panorama"));
  } else {
    throw UsageError{};
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  try {
    Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError&) {
    return Usage();
  } catch (const std::exception& e) {
    std::cerr << "numbrina-assetgen " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
