// Walk mode through the scripted driver: the panorama scrolling behind the
// child, the doors with their sentences and music, and entering a door.
#include <gtest/gtest.h>

#include "E2eSupport.h"

using e2e::TGameFolder;

namespace {

// Names a player and opens the game window; the panorama starts at picture 0,
// offset 0, and every step moves it by 10 pixels of a 400-pixel picture.
const std::string IntoGame = "type budi\nkey Enter\nkey Enter\n";

std::string Joined(const TJsonValue& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.Size(); ++i) text += lines[i].AsString();
  return text;
}

void ExpectView(const TJsonValue& game, int current, int offset) {
  EXPECT_EQ(game["Scroller"]["Current"].AsInt(), current);
  EXPECT_EQ(game["Scroller"]["Offset"].AsInt(), offset);
}

// The bubble shows the door's sentence, broken into lines.
void ExpectBubble(const TJsonValue& game, int place) {
  EXPECT_EQ(game["Speech"]["SentenceIndex"].AsInt(), place);
  EXPECT_EQ(Joined(game["Speech"]["Lines"]), e2e::DoorSentences[place]);
  EXPECT_GT(game["Speech"]["Lines"].Size(), 1u);
}

std::string Music(const TJsonValue& state) { return state["music"]["FileName"].AsString(); }

}  // namespace

TEST(WalkMode, AShowingStartsAtTheFirstPictureWithTheChildStandingFacingRightAndNoBubble) {
  TGameFolder folder;
  const auto run = folder.Run(IntoGame + "frames 1\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  const auto& game = run.States.at(0)["game"];
  ExpectView(game, 0, 0);
  EXPECT_EQ(game["Walker"]["Direction"].AsInt(), 2);
  EXPECT_EQ(game["Walker"]["Frame"].AsInt(), 1);
  EXPECT_EQ(game["Walker"]["Step"].AsInt(), 0);
  EXPECT_EQ(game["Speech"]["SentenceIndex"].AsInt(), 255);
  EXPECT_EQ(game["Quiz"]["State"].AsInt(), 0);
  EXPECT_EQ(game["Quiz"]["Range"].AsInt(), 0);
  EXPECT_EQ(game["LastPlace"].AsInt(), -1);
}

TEST(WalkMode, EachDoorShowsItsSentenceAndStartsItsMusicOnArrival) {
  // Walking right: 40 steps reach offset 400 of picture 0, the 41st crosses
  // the seam to picture 1 at offset 10.
  const struct {
    int steps;  // more steps right
    int current, offset;
    int place;  // -1: none
    const char* music;
  } walk[] = {
      {41, 1, 10, 0, "door0.wav"},  {5, 1, 60, -1, "door0.wav"},  {8, 1, 140, 1, "door1.wav"},
      {9, 1, 230, 1, "door1.wav"},  {1, 1, 240, -1, "door1.wav"}, {11, 1, 350, 2, "door2.wav"},
      {5, 1, 400, 2, "door2.wav"},  {1, 2, 10, -1, "door2.wav"},  {44, 3, 50, 3, "door3.wav"},
      {9, 3, 140, 3, "door3.wav"},  {1, 3, 150, -1, "door3.wav"}, {25, 3, 400, -1, "door3.wav"},
      {1, 4, 10, -1, "door3.wav"},
  };
  std::string script = IntoGame;
  for (const auto& w : walk) script += "key Right " + std::to_string(w.steps) + "\nstate\n";
  TGameFolder folder;
  const auto run = folder.Run(script);
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  ASSERT_EQ(run.States.size(), std::size(walk));
  EXPECT_TRUE(run.Boxes.empty());
  int lastPlace = -1;
  for (std::size_t i = 0; i < std::size(walk); ++i) {
    const auto& w = walk[i];
    SCOPED_TRACE("offset " + std::to_string(w.offset) + " of picture " + std::to_string(w.current));
    const auto& game = run.States[i]["game"];
    ExpectView(game, w.current, w.offset);
    if (w.place >= 0) {
      ExpectBubble(game, w.place);
      lastPlace = w.place;
    } else {
      EXPECT_EQ(game["Speech"]["SentenceIndex"].AsInt(), 255);
    }
    EXPECT_EQ(game["LastPlace"].AsInt(), lastPlace);
    EXPECT_EQ(Music(run.States[i]), w.music);
    EXPECT_EQ(game["Mode"].AsInt(), 0);
  }
}

TEST(WalkMode, APlacesMusicIsAskedForOncePerArrivalFromAnotherPlace) {
  // door1's music cannot be opened: each time it is asked for, a box says so.
  TGameFolder folder;
  folder.Remove("door1.wav");
  const auto run = folder.Run(IntoGame +
                              "key Right 54\nstate\n"    // place 1 at offset 140: asked for
                              "key Right 10\nkey Left 2\nstate\n"  // away to 240 and back to 220
                              "key Left 17\nstate\n"     // place 0 at offset 50
                              "key Right 9\nstate\n");   // place 1 again: asked for again
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  ASSERT_EQ(run.States.size(), 4u);
  ASSERT_EQ(run.Boxes.size(), 2u) << "one box per arrival at place 1 from elsewhere";
  EXPECT_NE(run.Boxes[0].find("door1.wav"), std::string::npos) << run.Boxes[0];
  const int lastPlaces[] = {1, 1, 0, 1};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(run.States[i]["game"]["LastPlace"].AsInt(), lastPlaces[i]) << i;
  ExpectBubble(run.States[1]["game"], 1);
  EXPECT_EQ(Music(run.States[2]), "door0.wav");
  for (const auto& state : run.States) EXPECT_TRUE(state["windows"]["GameF"]["visible"].AsBool());
}

TEST(WalkMode, WalkingLeftCrossesTheSeamAtOnceAndReleasingAnArrowStandsTheChild) {
  TGameFolder folder;
  const auto run = folder.Run(IntoGame +
                              "keydown Left\nstate\nkeyup Left\nstate\n"
                              "key Left 65\nstate\n"  // picture 3 at offset 140: place 3
                              "key Down\nstate\n"
                              "keydown Right\nkeydown Right\nstate\nkeyup Right\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  ASSERT_EQ(run.States.size(), 6u);
  const struct {
    int current, offset, direction, step, frame;
  } expected[] = {
      {4, 390, 1, 1, 9},  // one step left of picture 0: the last picture, walking left
      {4, 390, 1, 0, 8},  // released: standing after walking left
      {3, 140, 1, 0, 8},
      {3, 140, 1, 0, 8},  // a key without a walk-mode action
      {3, 160, 2, 2, 3},  // two steps right while the key is held
      {3, 160, 2, 0, 1},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const auto& game = run.States[i]["game"];
    const auto& e = expected[i];
    ExpectView(game, e.current, e.offset);
    EXPECT_EQ(game["Walker"]["Direction"].AsInt(), e.direction);
    EXPECT_EQ(game["Walker"]["Step"].AsInt(), e.step);
    EXPECT_EQ(game["Walker"]["Frame"].AsInt(), e.frame);
  }
  ExpectBubble(run.States[2]["game"], 3);
  EXPECT_EQ(run.States[3]["game"]["Speech"]["SentenceIndex"].AsInt(), 255) << "any key press hides the bubble";
  EXPECT_EQ(run.States[3]["game"]["LastPlace"].AsInt(), 3);
}

TEST(WalkMode, EnterAwayFromADoorTurnsTheChildAndShowsItAtOnceButStaysInWalkMode) {
  TGameFolder folder;
  const auto run = folder.Run(IntoGame + "key Right 5\nframes 3\nstate\nkey Enter\nstate\nkey Up\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  ASSERT_EQ(run.States.size(), 3u);
  const int frames = static_cast<int>(run.States[0]["game"]["frames"].AsInt());
  for (int i : {1, 2}) {
    const auto& game = run.States[static_cast<std::size_t>(i)]["game"];
    EXPECT_EQ(game["Mode"].AsInt(), 0);
    EXPECT_EQ(game["Walker"]["Direction"].AsInt(), 0) << "facing the viewer";
    EXPECT_EQ(game["Walker"]["Frame"].AsInt(), 0);
    EXPECT_EQ(game["frames"].AsInt(), frames + i) << "each press renders one frame itself";
    EXPECT_EQ(game["Quiz"]["Range"].AsInt(), 0);
    ExpectView(game, 0, 50);
    EXPECT_EQ(Music(run.States[static_cast<std::size_t>(i)]), "");
  }
}

TEST(WalkMode, EnterOrUpAtADoorOpensItsQuizWithItsRangeAndStopsTheMusic) {
  const struct {
    const char* walk;
    const char* key;
    int place, range, rangeIndex;
  } doors[] = {
      {"key Right 41", "Enter", 0, 10, 0},   {"key Right 56", "Up", 1, 100, 1},
      {"key Right 75", "Enter", 2, 1000, 2}, {"key Left 66", "Up", 3, 10000, 3},
  };
  for (const auto& d : doors) {
    SCOPED_TRACE(d.place);
    TGameFolder folder;
    const auto run = folder.Run(IntoGame + d.walk + "\nstate\nkey " + d.key + "\nstate\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    ASSERT_EQ(run.States.size(), 2u);
    EXPECT_EQ(Music(run.States[0]), "door" + std::to_string(d.place) + ".wav");
    const auto& game = run.States[1]["game"];
    EXPECT_EQ(game["Mode"].AsInt(), 1);
    EXPECT_EQ(game["Quiz"]["State"].AsInt(), 0);
    EXPECT_EQ(game["Quiz"]["Range"].AsInt(), d.range);
    EXPECT_EQ(game["Quiz"]["RangeIndex"].AsInt(), d.rangeIndex);
    EXPECT_EQ(game["Quiz"]["AnimValue"].AsInt(), 10) << "the intro starts afresh";
    EXPECT_EQ(game["LastPlace"].AsInt(), d.place);
    EXPECT_EQ(game["Speech"]["SentenceIndex"].AsInt(), 255);
    EXPECT_EQ(Music(run.States[1]), "");
  }
}

TEST(WalkMode, TheWalkScreenShowsThePanoramaTheChildAndTheBubble) {
  TGameFolder folder;
  const auto run = folder.Run(IntoGame + "key Right 41\nframes 1\nshot GameF " + folder.File("walk.png").string() + "\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  const TPixelImage shot = e2e::LoadShot(folder.File("walk.png"));
  // Offset 10 of picture 1: its last 390 columns, then the first 10 columns of
  // picture 2, whose dark band marks the seam at x = 390.
  const auto near = [](std::uint32_t pixel, std::uint32_t expected) {
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>((pixel >> shift) & 0xFF), b = static_cast<int>((expected >> shift) & 0xFF);
      if (std::abs(a - b) > 6) return false;
    }
    return true;
  };
  EXPECT_TRUE(near(shot.At(395, 60), ColorToPixel(RGB(40, 40, 40))));
  EXPECT_TRUE(near(shot.At(385, 60), ColorToPixel(RGB(100, 200, 155)))) << std::hex << shot.At(385, 60);
  EXPECT_TRUE(near(shot.At(3, 60), ColorToPixel(RGB(40, 40, 40)))) << "columns 10 to 15 of picture 1's band";
  EXPECT_TRUE(near(shot.At(20, 60), ColorToPixel(RGB(100, 200, 155))));
  // The child stands at (160, 225) in frame 1: a block from (170, 235) to (210, 295).
  EXPECT_EQ(shot.At(170, 235), ColorToPixel(RGB(35, 120, 60)));
  EXPECT_EQ(shot.At(209, 294), ColorToPixel(RGB(35, 120, 60)));
  EXPECT_FALSE(near(shot.At(169, 240), ColorToPixel(RGB(35, 120, 60)))) << "black around the block is see-through";
  // The bubble is white from y = 100 on, its text from y = 105.
  EXPECT_EQ(shot.At(200, 102), ColorToPixel(clWhite));
}

// A standing child's frames are counted as ever, but a frame made of the same
// inputs as the last one drawn is neither drawn nor presented; a change of
// an input draws the frames that show it, and then stillness again.
TEST(WalkMode, StandingStillFramesAreCountedButOnlyAChangeIsDrawn) {
  const struct {
    const char* what;
    std::string change;  // script lines between two stretches of standing
    int drawn;           // frames drawn by the change and the stretch after it
  } cases[] = {
      {"nothing", "", 0},
      {"a step right and its release", "key Right\n", 1},
      {"steps onto a door: the bubble", "key Right 41\n", 1},
      {"a key that hides the bubble", "key Right 41\nframes 1\nkey Space\n", 2},
      {"Enter away from a door turns the child", "key Enter\n", 1},
      {"lost surfaces, restored by the next frame", "lose-surfaces\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TGameFolder folder;
    const auto run = folder.Run(IntoGame + "frames 3\nstate\n" + c.change + "frames 10\nstate\nframes 1\nstate\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const auto& before = run.States.at(0)["game"];
    const auto& after = run.States.at(1)["game"];
    EXPECT_EQ(before["framesDrawn"].AsInt(), 1) << "the first frame is drawn, the two after it are not";
    EXPECT_EQ(after["framesDrawn"].AsInt() - before["framesDrawn"].AsInt(), c.drawn);
    EXPECT_EQ(run.States.at(2)["game"]["framesDrawn"].AsInt(), after["framesDrawn"].AsInt());
    EXPECT_EQ(run.States.at(2)["game"]["frames"].AsInt() - before["frames"].AsInt(),
              after["frames"].AsInt() - before["frames"].AsInt() + 1);
  }
}
