#pragma once
// A finger steering a figure that the arrow keys move (see
// TBackend::SetTouchSteering): held left or right of the figure it holds that
// arrow key, repeated as a held keyboard key repeats, and follows the finger
// across; lifted where it came down on the figure, never having held a key, it
// was a tap: Enter. Points are in the window's client coordinates, times in ms.
#include <cstdint>
#include <functional>

#include "Types.h"

class TTouchSteering {
 public:
  // A key pressed (down) or released; a repeat is another press.
  using TKeySink = std::function<void(std::uint16_t key, bool down)>;

  static constexpr double RepeatDelayMs = 500;
  static constexpr double RepeatEveryMs = 33;

  explicit TTouchSteering(TKeySink keys) : Keys(std::move(keys)) {}

  void Down(const TRect& figure, int x, int y, double nowMs);
  void Move(int x, int y, double nowMs);
  void Up(int x, int y);
  // The touch was taken away (the page lost it): a held key is released, no tap.
  void Cancel();
  // Called often while a finger is down: the held key's repeats that are due.
  void Repeat(double nowMs);
  bool Touching() const { return Pressed; }

 private:
  std::uint16_t KeyAt(int x, int y) const;
  bool OnFigure(int x, int y) const;
  void Hold(std::uint16_t key, double nowMs);

  TKeySink Keys;
  TRect Figure;
  bool Pressed = false;
  bool Tap = false;  // came down on the figure and held no key since
  std::uint16_t Held = 0;
  double NextRepeat = 0;
};
