#pragma once
// Paces the frames of an animation at 60 a second on a screen that refreshes
// at any rate: a frame is shown on the first screen refresh that comes at or
// after its deadline (less a little for the refreshes' jitter), and each
// deadline is the previous one plus a sixtieth of a second, so a 75 or 144 Hz
// screen shows 60 frames a second, not one frame every one or two refreshes.
// After a long stall (the page hidden, a slow frame) the deadlines start
// again from the refresh at hand instead of rushing to catch up.
class TFramePacer {
 public:
  static constexpr double PeriodMs = 1000.0 / 60.0;
  // A refresh this much before the deadline still shows the frame.
  static constexpr double ToleranceMs = 2.0;
  // Deadlines further behind than this are given up.
  static constexpr double StallMs = 100.0;

  // A refresh of the screen at refreshMs: true when the waiting frame is
  // shown on it (and the next deadline set), false to wait for a later one.
  bool TakeRefresh(double refreshMs);
  // The deadline of the waiting frame (none before the first frame).
  double Deadline() const { return FDeadline; }

 private:
  bool Started = false;
  double FDeadline = 0;
};
