/*
 * Turns touch positions into key presses and releases: Down and Move pass the finger's side to
 * Hold, which acts only on a change, and Up and Cancel end the touch.
 */
#include "TouchSteering.h"

#include "VirtualKeys.h"

std::uint16_t TTouchSteering::KeyAt(int x, int y) const {
  (void)y;
  if (x < Figure.Left) return VK_LEFT;
  if (x >= Figure.Right) return VK_RIGHT;
  return 0;
}

bool TTouchSteering::OnFigure(int x, int y) const {
  return x >= Figure.Left && x < Figure.Right && y >= Figure.Top && y < Figure.Bottom;
}

void TTouchSteering::Hold(std::uint16_t key, double nowMs) {
  if (key == Held) return;
  if (Held) Keys(Held, false);
  Held = key;
  if (!Held) return;
  // Stays false until the next Down, so returning to the figure makes no tap.
  Tap = false;
  Keys(Held, true);
  NextRepeat = nowMs + RepeatDelayMs;
}

void TTouchSteering::Down(const TRect& figure, int x, int y, double nowMs) {
  Cancel();
  Figure = figure;
  Pressed = true;
  Tap = OnFigure(x, y);
  Hold(KeyAt(x, y), nowMs);
}

void TTouchSteering::Move(int x, int y, double nowMs) {
  if (!Pressed) return;
  Hold(KeyAt(x, y), nowMs);
}

void TTouchSteering::Up(int x, int y) {
  if (!Pressed) return;
  // Read before Cancel, which clears Tap.
  const bool tapped = Tap && OnFigure(x, y);
  Cancel();
  if (!tapped) return;
  Keys(VK_RETURN, true);
  Keys(VK_RETURN, false);
}

void TTouchSteering::Cancel() {
  if (Held) Keys(Held, false);
  Held = 0;
  Tap = false;
  Pressed = false;
}

void TTouchSteering::Repeat(double nowMs) {
  if (!Held || nowMs < NextRepeat) return;
  Keys(Held, true);
  // Counted from now, so a late call makes one press, not a burst: due at 500, called at 600, next
  // at 633.
  NextRepeat = nowMs + RepeatEveryMs;
}
