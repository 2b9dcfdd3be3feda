/*
 * Draws a picture into a DirectDraw surface and draws it again after the surface memory was lost.
 * Restore chooses the source by the first character of Name: kBundlePictureMarker leads to a
 * bundle read, anything else to a picture file, and both ways end in LoadPicture. Name must
 * therefore stay the string under which the picture can be read.
 */
#include "USurfaceDX.h"

#include "Classes.h"
#include "Graphics.h"
#include "Picture.h"
#include "SysUtils.h"
#include "UBundle.h"
#include "ULog.h"

namespace {
const std::string Q = "\"";
}

void AddLogLine(TLog** log, const std::string& line) {
  if (log && *log) (*log)->Add(line);
}

TSurfaceDX::TSurfaceDX(TLog** log, std::string name, IDirectDrawSurface7* surface,
                       std::uint16_t width, std::uint16_t height)
    : Name(std::move(name)), Surface(surface), Log(log), Width(width), Height(height) {
  AddLine("Surface " + Q + Name + Q + " [CREATE]");
}

TSurfaceDX::~TSurfaceDX() {
  AddLine("      Surface try to delete = " + Name);
  Surface.Reset();
  AddLine("Surface " + Q + Name + Q + " [DESTROY]");
}

void TSurfaceDX::AddLine(const std::string& line) const { AddLogLine(Log, line); }

HRESULT TSurfaceDX::LoadPicture(const TPicture& picture, TColor key) {
  Surface->Restore();
  HDC dc = nullptr;
  if (const HRESULT result = Surface->GetDC(&dc); result != DD_OK) return result;
  {
    // The canvas has a block of its own so that it is gone before ReleaseDC gives the device
    // context back.
    TCanvas canvas(dc);
    canvas.Draw(0, 0, picture);
  }
  Surface->ReleaseDC(dc);
  ColorKey = key;
  // The low and high ends of the key range are equal, so exactly one colour is transparent.
  const DDCOLORKEY colorKey{key, key};
  const HRESULT result = Surface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
  AddLine("      Surface " + Q + Name + Q + " has picture");
  return result;
}

HRESULT TSurfaceDX::Restore() {
  if (const HRESULT result = Surface->Restore(); result != DD_OK) return result;
  if (!Name.empty() && Name[0] == kBundlePictureMarker)
    RestoreBundlePicture();
  else
    RestorePictureFile();
  return DD_OK;
}

void TSurfaceDX::RestoreBundlePicture() {
  // A name too short to hold a key leaves offset 0 and no file name, which
  // then cannot be opened.
  std::uint16_t keyOffset = 0;
  std::string fileName;
  SplitBundlePictureKey(Name, keyOffset, fileName);
  // keyOffset cannot exceed 65,535, so a picture that starts at 70,000 can be found only through
  // BundleOffset, which wins whenever it is set.
  const std::int64_t offset = BundleOffset >= 0 ? BundleOffset : keyOffset;
  AddLine("    Surface " + Q + fileName + Q + " restore STREAM bitmap #" + IntToStr(offset));
  TFileStream file(fileName, TFileMode::OpenRead);
  file.SetPosition(offset);
  const TPicture picture(ReadBundlePicture(file));
  // Black is also the key AddSurface uses for the first drawing.
  LoadPicture(picture, clBlack);
}

void TSurfaceDX::RestorePictureFile() {
  AddLine("    Surface " + Q + Name + Q + " restore bitmap");
  TPicture picture;
  picture.LoadFromFile(Name);
  LoadPicture(picture, clBlack);
}
