#pragma once
// One named off-screen surface holding one picture. The name tells where the
// picture came from (a picture file name, or a bundle picture key), so that the
// surface can draw its picture again after the display lost surface memory.
#include <cstdint>
#include <string>

#include "DDraw.h"

class TLog;
class TPicture;

class TSurfaceDX {
 public:
  // Takes its own reference on the DirectDraw surface. log is the owner's log
  // variable, read at every write.
  TSurfaceDX(TLog** log, std::string name, IDirectDrawSurface7* surface, std::uint16_t width,
             std::uint16_t height);
  ~TSurfaceDX();
  TSurfaceDX(const TSurfaceDX&) = delete;
  TSurfaceDX& operator=(const TSurfaceDX&) = delete;

  // Draws the picture into the surface at (0, 0), its own size, and sets the
  // colour key. Stops with GetDC's code when no device context is given.
  HRESULT LoadPicture(const TPicture& picture, TColor key);
  // Restores the surface memory and draws the picture again from its source.
  // The platform's file and picture errors pass to the caller.
  HRESULT Restore();

  std::string Name;
  TComPtr<IDirectDrawSurface7> Surface;
  TLog** Log;
  std::int32_t Width;
  std::int32_t Height;
  TColor ColorKey = 0;
  // The whole start offset of a bundle picture that lies 65,536 bytes or more
  // into its bundle, whose name keeps only the low 16 bits; -1 otherwise.
  // Set by the bundle loader.
  std::int64_t BundleOffset = -1;

 private:
  void AddLine(const std::string& line) const;
  void RestoreBundlePicture();
  void RestorePictureFile();
};

// Writes a line to the log held by the variable, when there is one.
void AddLogLine(TLog** log, const std::string& line);
