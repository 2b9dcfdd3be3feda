/*
 * Creates the DirectDraw object and the named off-screen surfaces, and files each new surface in
 * the hash table. RestoreAll walks that table after surface memory was lost and hands each bucket
 * to RestoreSurfaces. Primary and BackBuffer are not created here but by the derived device, so
 * the code tests them before use.
 */
#include "UVideoDX.h"

#include <exception>
#include <memory>

#include "Picture.h"
#include "SysUtils.h"
#include "UDDErrors.h"
#include "ULog.h"
#include "USurfaceDX.h"

const std::string kLogRuleEquals(36, '=');
const std::string kLogRuleUnderscores(36, '_');
const std::string kLogRuleHyphens(36, '-');

namespace {
const std::string Q = "\"";
constexpr std::uint16_t kSurfaceBuckets = 10;
}  // namespace

TVideoDX::TVideoDX(TLog** log, HWND window, std::uint16_t width, std::uint16_t height,
                   HRESULT& result)
    : Surfaces(kSurfaceBuckets), Width(width), Height(height), Window(window), Log(log) {
  result = DirectDrawCreateEx(nullptr, DirectDraw.Receive(), IID_IDirectDraw7, nullptr);
  AddLine("VideoDX [CREATE]");
}

TVideoDX::~TVideoDX() {
  if (DirectDraw) {
    if (Primary) {
      // The primary surface is released before the DirectDraw object that made it.
      Primary.Reset();
      AddLine("      VideoDX Primary display = NIL");
    }
    DirectDraw.Reset();
  }
  AddLine("VideoDX [DESTROY]");
}

void TVideoDX::AddLine(const std::string& line) const { AddLogLine(Log, line); }

void TVideoDX::LogError(HRESULT code) {
  AddLine(kLogRuleUnderscores);
  // ClassName is virtual, so the block carries the derived device's name, such as TVideoDXWin.
  AddLine(ClassName());
  AddLine(DDResultDescription(code));
  AddLine(kLogRuleHyphens);
}

HRESULT TVideoDX::RestoreAll() {
  // Without a primary surface, or when it cannot be restored yet, the method ends here: the
  // registered surfaces are left alone and Restores does not change.
  const HRESULT result = Primary ? Primary->Restore() : DDERR_INVALIDOBJECT;
  if (result != DD_OK) return result;
  // Counted before the pictures are drawn again, so the count has risen even when a picture error
  // is raised below.
  ++Restores;
  AddLine("    VideoDX preare to restore all");
  std::exception_ptr firstError;
  Surfaces.ForEach([&](const THashTable::TBucket& bucket) {
    // RestoreSurfaces has finished its whole bucket by the time it raises an error. Holding that
    // error here lets the remaining buckets have their turn.
    try {
      RestoreSurfaces(bucket);
    } catch (const Exception&) {
      if (!firstError) firstError = std::current_exception();
    }
  });
  if (firstError) std::rethrow_exception(firstError);
  return result;
}

void TVideoDX::RestoreSurfaces(const THashTable::TBucket& list) {
  std::exception_ptr firstError;
  for (TSurfaceDX* surface : list) {
    AddLine("    VideoDX restoring surface");
    try {
      WithOutOfMemoryAsPlatformError([surface] { surface->Restore(); });
    } catch (const Exception&) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
}

DDSURFACEDESC2 TVideoDX::OffscreenDesc(DWORD width, DWORD height, DWORD memoryCaps) {
  DDSURFACEDESC2 desc;
  desc.dwSize = DDSURFACEDESC2::RecordSize;
  // dwFlags tells DirectDraw which fields are filled in; a size without DDSD_HEIGHT and DDSD_WIDTH
  // would not be read.
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwHeight = height;
  desc.dwWidth = width;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memoryCaps;
  return desc;
}

TSurfaceDX* TVideoDX::AddSurface(const std::string& name, std::int32_t width, std::int32_t height,
                                 const TPicture* picture) {
  DDSURFACEDESC2 desc =
      OffscreenDesc(static_cast<DWORD>(width), static_cast<DWORD>(height), DDSCAPS_SYSTEMMEMORY);
  TComPtr<IDirectDrawSurface7> surface;
  // Without a DirectDraw object no surface can be made; that is reported
  // like any refused surface.
  const HRESULT result =
      DirectDraw ? DirectDraw->CreateSurface(&desc, surface.Receive(), nullptr) : DDERR_INVALIDOBJECT;
  if (result != DD_OK) {
    AddLine("    VideoDX add surface " + Q + name + Q + " FAILED!");
    LogError(result);
    return nullptr;
  }
  AddLine("      VideoDX try create surface = " + name + " [" + IntToStr(width) + "," +
          IntToStr(height) + "]");
  // The unique_ptr holds the surface while the picture is drawn, so an exception from LoadPicture
  // frees it. The plain pointer is let go only afterwards, when the surface is registered.
  auto created = std::make_unique<TSurfaceDX>(Log, name, surface.Get(),
                                              static_cast<std::uint16_t>(width),
                                              static_cast<std::uint16_t>(height));
  if (picture) created->LoadPicture(*picture, clBlack);
  return Surfaces.Add(name, created.release());
}

void TVideoDX::ReleaseBackBuffer() {
  // A repeated call, or one without a DirectDraw object, changes nothing and writes no log lines.
  if (!DirectDraw || !BackBuffer) return;
  BackBuffer.Reset();
  AddLine(kLogRuleEquals);
  AddLine("      VideoDX Back buffer = NIL");
}

void TVideoDX::ClipRects(TRect& dest, TRect& source) {
  if (dest.Left < 0) {
    source.Left += dest.Left;
    dest.Left = 0;
    if (source.Left < 0) source.Left = 0;
  }
  if (dest.Top < 0) {
    source.Top += dest.Top;
    dest.Top = 0;
    if (source.Top < 0) source.Top = 0;
  }
}
