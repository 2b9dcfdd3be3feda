// Frames paced at 60 a second whatever the screen's refresh rate, from a
// fake clock of screen refreshes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FramePacer.h"

namespace {

// The refreshes at which frames are shown when the game always has its next
// frame ready, over the given time on a screen of the given rate; jitterMs
// moves every other refresh later by that much.
std::vector<double> ShownFrames(double hertz, double durationMs, double jitterMs = 0) {
  TFramePacer pacer;
  std::vector<double> shown;
  const double period = 1000.0 / hertz;
  for (int i = 0; i * period < durationMs; ++i) {
    const double refresh = 1000.0 + i * period + (i % 2 ? jitterMs : 0);
    if (pacer.TakeRefresh(refresh)) shown.push_back(refresh);
  }
  return shown;
}

TEST(FramePacerTest, SixtyFramesASecondOnAnyRefreshRate) {
  struct TCase {
    double Hertz;
    double JitterMs;
  };
  const TCase cases[] = {{60, 0}, {60, 1.5}, {75, 0}, {90, 0}, {100, 0}, {120, 0}, {144, 0}, {144, 1}};
  for (const TCase& c : cases) {
    const std::vector<double> shown = ShownFrames(c.Hertz, 10000, c.JitterMs);
    // Ten seconds: 600 frames, give or take the one the last refresh falls on.
    EXPECT_NEAR(static_cast<double>(shown.size()), 600.0, 1.0) << c.Hertz << " Hz";
    // No frame comes before its time by more than the jitter allowed, and
    // none waits a whole refresh longer than needed.
    for (std::size_t i = 1; i < shown.size(); ++i) {
      const double expected = shown.front() + i * TFramePacer::PeriodMs;
      EXPECT_GE(shown[i], expected - TFramePacer::ToleranceMs) << c.Hertz << " Hz, frame " << i;
      EXPECT_LT(shown[i], expected + 1000.0 / c.Hertz + c.JitterMs) << c.Hertz << " Hz, frame " << i;
    }
  }
}

TEST(FramePacerTest, SixtyHertzShowsAFrameOnEveryRefresh) {
  const std::vector<double> shown = ShownFrames(60, 1000, 1.5);
  ASSERT_EQ(shown.size(), 60u);
}

TEST(FramePacerTest, ASlowFrameIsCaughtUpAndALongStallStartsAfresh) {
  TFramePacer pacer;
  ASSERT_TRUE(pacer.TakeRefresh(0));
  // The game was 30 ms late: the frame is shown at once and the next
  // deadline stays on the sixtieths counted from the first.
  ASSERT_TRUE(pacer.TakeRefresh(46.0));
  EXPECT_NEAR(pacer.Deadline(), 2 * TFramePacer::PeriodMs, 1e-9);
  EXPECT_TRUE(pacer.TakeRefresh(46.5));
  EXPECT_NEAR(pacer.Deadline(), 3 * TFramePacer::PeriodMs, 1e-9);
  // A second without refreshes (a hidden page): no burst of frames after it.
  ASSERT_TRUE(pacer.TakeRefresh(1500.0));
  EXPECT_NEAR(pacer.Deadline(), 1500.0 + TFramePacer::PeriodMs, 1e-9);
  EXPECT_FALSE(pacer.TakeRefresh(1506.0));
}

}  // namespace
