// Bundle loading, an operation of the video device.
#include "Classes.h"
#include "Picture.h"
#include "UBundle.h"
#include "USurfaceDX.h"
#include "UVideoDX.h"

void TVideoDX::LoadBundle(const std::string& fileName, std::vector<TSurfaceDX*>& list) {
  TFileStream file(fileName, TFileMode::OpenRead);
  TBundleReader bundle(file);
  TPicture work;
  while (!bundle.AtEnd()) {
    const std::int64_t offset = bundle.Offset();
    work.Assign(bundle.Next());
    TSurfaceDX* surface =
        AddSurface(BundlePictureKey(offset, fileName), work.Width(), work.Height(), &work);
    // The name keeps 16 bits of the offset; the surface remembers the rest so
    // that it can be read again.
    if (surface && offset >= kBundleKeyOffsetLimit) surface->BundleOffset = offset;
    list.push_back(surface);
  }
}
