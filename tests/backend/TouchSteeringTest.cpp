// A finger steering the walking child: held beside it, the arrow key held and
// repeated, following the finger; a tap on it, Enter; anything else, nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TouchSteering.h"
#include "VirtualKeys.h"

namespace {

// The figure: 60 x 75 at (160, 225), as the walking child stands.
constexpr TRect Child{160, 225, 220, 300};

struct TSteered {
  std::vector<std::string> Keys;
  TTouchSteering Steering{[this](std::uint16_t key, bool down) {
    const char* name = key == VK_LEFT ? "Left" : key == VK_RIGHT ? "Right" : key == VK_RETURN ? "Enter" : "?";
    Keys.push_back(std::string(down ? "+" : "-") + name);
  }};
};

using TKeys = std::vector<std::string>;

TEST(TouchSteeringTest, FingersBesideOnAndOffTheChild) {
  struct TCase {
    const char* What;
    TPoint Down, Up;
    TKeys Expected;
  };
  const TCase cases[] = {
      {"held left", {20, 100}, {20, 100}, {"+Left", "-Left"}},
      {"held right, even above the child's head", {390, 10}, {390, 10}, {"+Right", "-Right"}},
      {"a tap on the child", {190, 260}, {192, 262}, {"+Enter", "-Enter"}},
      {"on the child, lifted above it", {190, 260}, {190, 100}, {}},
      {"above the child, lifted on it", {190, 100}, {190, 260}, {}},
  };
  for (const TCase& c : cases) {
    TSteered steered;
    steered.Steering.Down(Child, c.Down.X, c.Down.Y, 0);
    steered.Steering.Move(c.Up.X, c.Up.Y, 10);
    steered.Steering.Up(c.Up.X, c.Up.Y);
    EXPECT_EQ(steered.Keys, c.Expected) << c.What;
    EXPECT_FALSE(steered.Steering.Touching()) << c.What;
  }
}

TEST(TouchSteeringTest, AHeldFingerRepeatsFollowsAcrossAndNeverTaps) {
  TSteered steered;
  TTouchSteering& s = steered.Steering;
  s.Down(Child, 300, 250, 1000);
  s.Repeat(1000 + TTouchSteering::RepeatDelayMs - 1);  // not yet
  s.Repeat(1000 + TTouchSteering::RepeatDelayMs);
  s.Repeat(1000 + TTouchSteering::RepeatDelayMs + 10);  // not yet again
  s.Repeat(1000 + TTouchSteering::RepeatDelayMs + TTouchSteering::RepeatEveryMs);
  s.Move(310, 250, 1600);  // the same side: no new press
  s.Move(100, 250, 1700);  // across the child: the other way
  s.Move(190, 260, 1800);  // back on the child: walking stops, no tap after walking
  s.Up(190, 260);
  EXPECT_EQ(steered.Keys, (TKeys{"+Right", "+Right", "+Right", "-Right", "+Left", "-Left"}));
}

TEST(TouchSteeringTest, ACancelledTouchReleasesItsKeyAndTapsNothing) {
  for (const TPoint at : {TPoint{20, 100}, TPoint{190, 260}}) {
    TSteered steered;
    steered.Steering.Down(Child, at.X, at.Y, 0);
    steered.Steering.Cancel();
    steered.Steering.Up(at.X, at.Y);
    steered.Steering.Repeat(5000);
    const TKeys expected = at.X == 20 ? TKeys{"+Left", "-Left"} : TKeys{};
    EXPECT_EQ(steered.Keys, expected) << at.X;
  }
}

}  // namespace
