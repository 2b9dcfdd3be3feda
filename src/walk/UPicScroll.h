#pragma once
// The panorama of walk mode: a ring of equally sized pictures placed side by
// side, of which one picture's width is visible at a time. The view position
// is a picture number and a pixel offset into that picture; each frame the
// view is copied into the back buffer and the current player's name and score
// are written over it.
#include <cstdint>
#include <string>
#include <vector>

class TKidList;
class TSurfaceDX;
class TVideoDXWin;

class TPicScroll {
 public:
  // Starts empty at picture 0, offset 0. The player line shows the roster's
  // current player.
  TPicScroll(TVideoDXWin* video, TKidList& roster);
  // Frees every surface of Pictures, in list order.
  ~TPicScroll();
  TPicScroll(const TPicScroll&) = delete;
  TPicScroll& operator=(const TPicScroll&) = delete;

  // Appends one picture file to the ring, as a surface named after the file,
  // and takes its size as the size of every picture. A file that cannot be
  // loaded raises the platform's error and appends nothing; a surface the
  // presenter cannot create is appended as an empty entry.
  void AddPicture(const std::string& fileName);
  // Moves the view by dx pixels (negative: towards earlier pictures), at most
  // one picture change per call; |dx| <= PicWidth and at least one picture.
  // An offset equal to PicWidth is kept: the next step crosses the seam.
  void Scroll(std::int32_t dx);
  // Steps Current one picture back or on, around the ring.
  void PrevPicture();
  void NextPicture();
  // Copies the view into the back buffer and writes the player line over it.
  // An empty list draws nothing; an empty entry is not drawn.
  void Paint();

  std::vector<TSurfaceDX*> Pictures;  // owned, in the order added
  TVideoDXWin* Video;
  std::uint16_t Current = 0;  // picture at the left edge of the view
  std::int32_t Offset = 0;    // its column at the left edge, 0 to PicWidth
  std::uint16_t PicWidth = 0;
  std::uint16_t PicHeight = 0;

 private:
  // The surface at index, or none for an empty entry or an index outside the list.
  TSurfaceDX* PictureAt(std::size_t index) const;
  // The player's name and score, when the roster has a current player and the
  // back buffer's device context can be obtained.
  void PaintPlayerLine();

  TKidList& Roster;
};
