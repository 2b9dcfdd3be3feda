#pragma once
// Where the four doors of the panorama stand. This is the one place that says
// so: the panorama is drawn from it and the data tests check it against the
// game's table of places.
//
// The panorama is one strip of five 400-pixel scenes joined in a ring; a
// column of the strip is 400 * scene + column of that scene. The walking child
// is drawn at view columns 160..219, so when the view shows scene c from
// column o on, the child's middle stands on strip column 400 * c + o + 190.
//
// A door's doorstep is the stretch of the strip where the child's middle is in
// front of that door: the game opens the door from there, and the door itself
// is drawn centred on it. Each doorstep reaches
// 10 columns (one walking step) beyond the positions the game counts as that
// door, so a position the game does not count never has the child's middle
// strictly inside a doorstep.
#include <array>

namespace assetgen {

constexpr int kSceneWidth = 400;
constexpr int kSceneHeight = 300;
constexpr int kSceneCount = 5;
constexpr int kStripWidth = kSceneWidth * kSceneCount;
// The child's frame as the game draws it in walk mode.
constexpr int kChildX = 160, kChildY = 225, kChildWidth = 60, kChildHeight = 75;
constexpr int kChildMiddle = kChildX + kChildWidth / 2;  // 190

struct DoorSpot {
  int Left;   // first strip column of the doorstep
  int Right;  // last strip column of the doorstep
  constexpr int Middle() const { return (Left + Right) / 2; }
  constexpr int Width() const { return Right - Left + 1; }
};

// Doors 0 to 3: the frog's house, the cat's house, the girl's house, the caravan.
constexpr std::array<DoorSpot, 4> kDoorSpots{{
    {580, 650},    // scene 1 ("03rumah2"), columns 180..250
    {720, 830},    // scene 1 columns 320..399 and scene 2 ("04rumah3") columns 0..30
    {930, 1000},   // scene 2 columns 130..200
    {1430, 1540},  // scene 3 ("00taman1") columns 230..340
}};

// The scene files in the game's ring order, each cut from the strip in turn.
constexpr std::array<const char*, kSceneCount> kSceneFiles{
    "02rumah1.jpg", "03rumah2.jpg", "04rumah3.jpg", "00taman1.jpg", "01taman2.jpg"};

}  // namespace assetgen
