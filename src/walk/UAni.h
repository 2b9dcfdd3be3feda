#pragma once
// The walking child of walk mode: a sprite drawn from the frames of a picture
// bundle. It remembers which way the child last walked and where it is in its
// seven-frame walking cycle; the panorama scrolls behind it, so it is always
// drawn at the same place.
//
// Frames: 0 facing the viewer; 1 standing after walking right; 2 to 7 walking
// right; 8 standing after walking left; 9 to 14 walking left. The standing
// frame of each direction is also the seventh picture of its cycle.
#include <cstdint>
#include <string>
#include <vector>

class TSurfaceDX;
class TVideoDXWin;

class TAni {
 public:
  // Loads the frames from the bundle; the bundle's errors pass to the caller,
  // with the frames loaded before the error freed.
  TAni(const std::string& fileName, TVideoDXWin* video);
  // Frees every surface of Frames, in list order.
  ~TAni();
  TAni(const TAni&) = delete;
  TAni& operator=(const TAni&) = delete;

  // One step of walking in that direction. The cycle counter serves both
  // directions, so turning round does not restart it.
  void StepLeft();
  void StepRight();
  // Stops walking, showing the standing frame of the last direction; facing
  // the viewer stays.
  void Stand();
  // Faces the viewer.
  void Reset();
  // Draws the current frame, black transparent, at its own size with its
  // top-left corner at (x, y). A frame the bundle lacks, or an empty entry,
  // draws nothing.
  void Paint(std::int32_t x, std::int32_t y);

  std::vector<TSurfaceDX*> Frames;  // owned, in bundle order
  TVideoDXWin* Video;
  std::uint8_t Direction = 0;  // 0 facing the viewer, 1 walking left, 2 walking right
  std::uint8_t Step = 0;       // position in the walking cycle, 0 to 6
  std::uint8_t Frame = 0;      // the frame Paint draws

 private:
  void NextStep();
  void FreeFrames();
};
