#pragma once
// The base of the display device: it owns the DirectDraw object, the primary
// surface, the back buffer and the register of named surfaces; it creates and
// registers surfaces, restores them after the display lost surface memory,
// writes failed DirectDraw calls to the log and clips rectangle pairs at the
// left and top edges. The drawing operations belong to the presenter.
#include <cstdint>
#include <string>
#include <vector>

#include "DDraw.h"
#include "UHashTable.h"

class TLog;
class TPicture;
class TSurfaceDX;

class TVideoDX {
 public:
  // Obtains the DirectDraw object; result tells whether it was obtained. The
  // device is complete either way. log is the owner's log variable, read at
  // every write.
  TVideoDX(TLog** log, HWND window, std::uint16_t width, std::uint16_t height, HRESULT& result);
  virtual ~TVideoDX();
  TVideoDX(const TVideoDX&) = delete;
  TVideoDX& operator=(const TVideoDX&) = delete;

  virtual HRESULT Flip() = 0;
  // Colour-keyed copy onto the back buffer.
  virtual HRESULT Draw(TRect dest, TSurfaceDX* surface, TRect source) = 0;
  // Draw of the whole surface with its top-left corner at (x, y).
  virtual HRESULT DrawAt(std::int32_t x, std::int32_t y, TSurfaceDX* surface) = 0;
  // Opaque copy onto the back buffer.
  virtual HRESULT DrawAll(TRect dest, TSurfaceDX* surface, TRect source) = 0;
  virtual void SetOrigin(std::int32_t x, std::int32_t y) = 0;
  virtual HRESULT SetSize(std::uint16_t width, std::uint16_t height) = 0;
  virtual void CopySurface(TSurfaceDX* source, TSurfaceDX* dest) = 0;

  // Writes the error block of a failed call: a rule of underscores, the
  // device's class name, the code's description, a rule of hyphens.
  void LogError(HRESULT code);
  // Restores the primary surface, then every registered surface, bucket by
  // bucket. Returns the primary's result; single surfaces' failures are
  // ignored. A picture that cannot be read again does not stop the others:
  // the first such platform error is raised once every surface has been
  // restored, so that no surface stays lost behind it.
  HRESULT RestoreAll();
  // Restores each surface of the list, in order; the first platform error
  // is raised after the last surface.
  void RestoreSurfaces(const THashTable::TBucket& list);
  // Creates, registers and returns a surface, drawing the picture into it
  // when one is given; none (logged) when DirectDraw refuses it or was never
  // obtained. The caller owns the surface.
  TSurfaceDX* AddSurface(const std::string& name, std::int32_t width, std::int32_t height,
                         const TPicture* picture);
  // The current back buffer (replaced by SetSize: fetch it anew at each use).
  IDirectDrawSurface7* GetBackBuffer() const { return BackBuffer.Get(); }
  void ReleaseBackBuffer();
  // Moves the left and top edges of dest onto the surface, moving source's
  // edges by the same amount, not below 0.
  static void ClipRects(TRect& dest, TRect& source);
  // Appends one surface per picture of the bundle to list, in file order, an
  // empty entry for a surface that could not be created. The platform's file
  // and picture errors pass to the caller; pictures before a damaged one stay.
  void LoadBundle(const std::string& fileName, std::vector<TSurfaceDX*>& list);

  // How many times RestoreAll has brought surfaces back: every surface was
  // black memory again then, and the pictures drawn before are gone.
  std::uint32_t Restores = 0;
  TComPtr<IDirectDraw7> DirectDraw;
  TComPtr<IDirectDrawSurface7> Primary;
  TComPtr<IDirectDrawSurface7> BackBuffer;
  THashTable Surfaces;
  std::uint16_t Width;
  std::uint16_t Height;
  HWND Window;
  TLog** Log;

 protected:
  // The name the error block gives the device.
  virtual const char* ClassName() const { return "TVideoDX"; }
  void AddLine(const std::string& line) const;
  // The request for an off-screen surface of the given size; memoryCaps is
  // added to DDSCAPS_OFFSCREENPLAIN.
  static DDSURFACEDESC2 OffscreenDesc(DWORD width, DWORD height, DWORD memoryCaps);
};

// Rules of the log, 36 characters each.
extern const std::string kLogRuleEquals;
extern const std::string kLogRuleUnderscores;
extern const std::string kLogRuleHyphens;
