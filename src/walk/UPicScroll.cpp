/*
 * Shows a ring of pictures as an endless panorama. Current is the picture at the left edge and
 * Offset the number of its columns already scrolled out; Scroll moves both, and Paint joins the
 * rest of that picture to the start of the next. PicWidth and PicHeight come from the picture
 * added last and serve for all, so the pictures need one common size.
 */
#include "UPicScroll.h"

#include <cstdlib>
#include <memory>

#include "Picture.h"
#include "SysUtils.h"
#include "UBackBufferCanvas.h"
#include "UKidList.h"
#include "USurfaceDX.h"
#include "UVideoDXWin.h"

TPicScroll::TPicScroll(TVideoDXWin* video, TKidList& roster) : Video(video), Roster(roster) {}

TPicScroll::~TPicScroll() {
  for (TSurfaceDX* picture : Pictures) delete picture;
}

void TPicScroll::AddPicture(const std::string& fileName) {
  const auto picture = std::make_unique<TPicture>();
  picture->LoadFromFile(fileName);
  PicWidth = static_cast<std::uint16_t>(picture->Width());
  PicHeight = static_cast<std::uint16_t>(picture->Height());
  // A surface that could not be created is kept as a null entry, so the order of the pictures
  // holds and Paint skips it.
  Pictures.push_back(Video->AddSurface(fileName, PicWidth, PicHeight, picture.get()));
}

void TPicScroll::PrevPicture() {
  if (Current > 0)
    --Current;
  else
    Current = static_cast<std::uint16_t>(Pictures.size() - 1);
}

void TPicScroll::NextPicture() {
  if (Current + std::size_t{1} < Pictures.size())
    ++Current;
  else
    Current = 0;
}

void TPicScroll::Scroll(std::int32_t dx) {
  // With PicWidth 640, Offset 10 and dx -30, n is -20, so the previous picture becomes current at
  // Offset 620. One call passes one picture at most, so dx must not exceed PicWidth in either
  // direction.
  const std::int32_t n = Offset + dx;
  if (n < 0) {
    PrevPicture();
    Offset = PicWidth - std::abs(n);
  } else if (n > PicWidth) {
    NextPicture();
    Offset = n - PicWidth;
  } else {
    Offset = n;
  }
}

TSurfaceDX* TPicScroll::PictureAt(std::size_t index) const {
  return index < Pictures.size() ? Pictures[index] : nullptr;
}

void TPicScroll::Paint() {
  if (Pictures.empty()) return;
  const std::int32_t w = PicWidth;
  const std::int32_t h = PicHeight;
  if (TSurfaceDX* picture = PictureAt(Current))
    Video->DrawAll({0, 0, w - Offset, h}, picture, {Offset, 0, w, h});
  // At Offset 620 of 640 the current picture fills columns 0 to 19 and the next one 20 to 639. At
  // Offset 0 the second part would be empty.
  if (Offset > 0) {
    const std::size_t next = Current + std::size_t{1} < Pictures.size() ? Current + std::size_t{1} : 0;
    if (TSurfaceDX* picture = PictureAt(next))
      Video->DrawAll({w - Offset, 0, w, h}, picture, {0, 0, Offset, h});
  }
  // Written last, since the pictures would cover the text.
  PaintPlayerLine();
}

void TPicScroll::PaintPlayerLine() {
  if (Roster.Current < 0 || Roster.Current >= Roster.Count()) return;
  const TKid& player = Roster.Items(Roster.Current);
  TBackBufferCanvas back(*Video);
  if (!back.Ready()) return;
  TCanvas& canvas = back.Canvas;
  canvas.Font.Name = "Arial";
  canvas.Font.Style = {fsBold};
  // A clear brush leaves the panorama visible between the letters.
  canvas.Brush.Style = bsClear;
  canvas.Font.Size = 20;
  canvas.Font.Color = player.Color;
  canvas.TextOut(10, 10, player.Name);
  canvas.Font.Size = 12;
  canvas.Font.Color = clBlack;
  canvas.TextOut(280, 15, "Nilai: " + IntToStr(player.Score));
}
