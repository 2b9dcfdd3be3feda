// "Selesai bermain?": Esc on the main screen asks in a box drawn by the game,
// a window of its own that the state and the screenshots show and that keys,
// clicks and the driver's answers answer. Only Yes ends the game.
#include <gtest/gtest.h>

#include "E2eSupport.h"

using e2e::TDriverSession;
using e2e::TGameFolder;

namespace {

// Scripts that start with this have the box already open after the last line, so whatever is
// appended next goes to the box.
const std::string AskOnMainScreen = "type budi\nkey Enter\nkey Esc\n";

// The result refers into state, so the parsed state has to outlive it. It is null while no box is
// up, which the tests use to tell that the box has gone.
const TJsonValue& Dialog(const TJsonValue& state) { return state["windows"]["Dialog"]; }

// The script line that clicks the centre of the box's button with this caption.
std::string ClickOn(const TJsonValue& state, const std::string& caption) {
  const TJsonValue& buttons = Dialog(state)["buttons"];
  for (std::size_t i = 0; i < buttons.Size(); ++i) {
    const TJsonValue& b = buttons[i];
    if (b["caption"].AsString() != caption) continue;
    // The box's state gives a button's corner and size, and integer halves lead to its centre:
    // left 20 and width 75 click at x = 57.
    return "click Dialog " + std::to_string(b["left"].AsInt() + b["width"].AsInt() / 2) + " " +
           std::to_string(b["top"].AsInt() + b["height"].AsInt() / 2);
  }
  // Reached only when no caption matched. The test is marked as failed but goes on, and the empty
  // result is sent as a blank line.
  ADD_FAILURE() << "no button " << caption;
  return "";
}

}  // namespace

TEST(Dialogs, TheConfirmationIsAWindowOfTheStateAndTheScreenshots) {
  TGameFolder folder;
  const auto run = folder.Run(AskOnMainScreen + "state\nshot Dialog " + folder.File("box.png").string() + "\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(run.Boxes, std::vector<std::string>{"Selesai bermain?"});
  const TJsonValue& state = run.States.at(0);
  EXPECT_EQ(state["active"].AsString(), "Dialog");
  EXPECT_EQ(state["boxes"].Size(), 1u);
  EXPECT_TRUE(state["windows"]["MainF"]["visible"].AsBool());
  const TJsonValue& box = Dialog(state);
  // An assertion that stops the test, because the checks below read the box's fields.
  ASSERT_FALSE(box.IsNull());
  EXPECT_TRUE(box["visible"].AsBool());
  EXPECT_EQ(box["title"].AsString(), "Konfirmasi");
  EXPECT_EQ(box["text"].AsString(), "Selesai bermain?");
  ASSERT_EQ(box["buttons"].Size(), 2u);
  EXPECT_EQ(box["buttons"][0]["caption"].AsString(), "Ya");
  EXPECT_EQ(box["buttons"][1]["caption"].AsString(), "Tidak");
  EXPECT_EQ(box["focused"].AsString(), "Ya");
  // Centred on the 1280 x 1024 desktop.
  EXPECT_EQ(box["left"].AsInt(), (1280 - box["width"].AsInt()) / 2);
  // With a width of 300 the expected left edge would be (1280 - 300) / 2 = 490; halves are cut to
  // whole pixels.
  EXPECT_EQ(box["top"].AsInt(), (1024 - box["height"].AsInt()) / 2);

  // The screenshot is its client area: framed (4 pixels a side, 24 on top).
  const TPixelImage shot = e2e::LoadShot(folder.File("box.png"));
  ASSERT_EQ(shot.Width, box["width"].AsInt() - 8);
  // The 28 rows are the 24 on top and the 4 at the bottom.
  ASSERT_EQ(shot.Height, box["height"].AsInt() - 28);
  int face = 0, dark = 0;
  for (std::uint32_t p : shot.Pixels) {
    face += p == ColorToPixel(clBtnFace);
    // The mask keeps the top bit of each colour channel, so a pixel is dark only when its three
    // channels are below 128: 0x7F7F7F counts, 0x800000 does not.
    dark += (p & 0x808080) == 0;
  }
  EXPECT_GT(face, static_cast<int>(shot.Pixels.size()) / 2) << "the button face";
  EXPECT_GT(dark, 100) << "text, captions and frames";
  const TJsonValue& yes = box["buttons"][0];
  // Button positions are relative to the client area, as the shot is, so they index its pixels
  // directly. The button's top left pixel belongs to its frame.
  EXPECT_EQ(shot.At(static_cast<int>(yes["left"].AsInt()), static_cast<int>(yes["top"].AsInt())),
            ColorToPixel(clBlack))
      << "the default button's frame";
}

TEST(Dialogs, KeysClicksAndQueuedAnswersAnswerTheConfirmation) {
  // "Ya" starts with the focus, so one Tab or Right moves Enter's effect to "Tidak" and two Tabs
  // come back round to "Ya". The last two rows send no keys, because the answer queued before Esc
  // has already closed the box.
  const struct {
    const char* before;  // script lines before Esc
    const char* keys;    // script lines while the box is up ("click Ya"/"click Tidak": its button)
    bool ends;
  } cases[] = {
      {"", "key Enter\n", true},
      {"", "key Y\n", true},
      {"", "key Esc\n", false},
      {"", "key T\n", false},
      {"", "key Tab\nkey Enter\n", false},
      {"", "key Right\nkey Enter\n", false},
      {"", "key Tab\nkey Tab\nkey Enter\n", true},
      {"", "click Ya", true},
      {"", "click Tidak", false},
      {"", "close Dialog\n", false},
      {"answer yes\n", "", true},
      {"answer no\n", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + c.keys);
    // Each case needs its own folder and driver: a Yes ends the program, and the roster written by
    // one case would change the next.
    TGameFolder folder;
    TDriverSession driver(folder);
    // A queued answer must be there before Esc opens the box, hence the place of the extra lines.
    driver.Send(std::string("type budi\nkey Enter\n") + c.before + "key Esc\n");
    const std::string keys = c.keys;
    // The six characters of "click " are cut off to leave the caption. The button's position is
    // taken from a state read while the box is up.
    if (keys.rfind("click ", 0) == 0) {
      driver.Send(ClickOn(driver.State(), keys.substr(6)));
    } else {
      driver.Send(keys);
    }
    // Reading the state also collects the "box: " lines printed before it, so Boxes() is complete
    // only after this call.
    const TJsonValue after = driver.State();
    EXPECT_EQ(after["ended"].AsBool(), c.ends);
    EXPECT_EQ(driver.Boxes(), std::vector<std::string>{"Selesai bermain?"});
    if (!c.ends) {
      EXPECT_TRUE(Dialog(after).IsNull());
      EXPECT_EQ(after["active"].AsString(), "MainF");
    }
    ASSERT_EQ(driver.Finish(), 0) << driver.Errors();
    // One player makes 44 bytes: 8 for the count and the current index, then a record of 20 for
    // the name and 16 for four numbers.
    EXPECT_EQ(folder.Read("KIDKB.DAT").size(), 44u) << "the new player, saved at once and on the way out";
  }
}

TEST(Dialogs, AnsweringNoLeavesTheMainScreenAskingAgain) {
  TGameFolder folder;
  // T answers No to the first box and the second Esc opens another. The first state is taken with
  // that box up, the second after Enter has pressed "Ya".
  const auto run = folder.Run(AskOnMainScreen + "key T\nkey Esc\nstate\nkey Enter\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  ASSERT_EQ(run.States.size(), 2u);
  EXPECT_EQ(run.Boxes, (std::vector<std::string>{"Selesai bermain?", "Selesai bermain?"}));
  EXPECT_FALSE(Dialog(run.States[0]).IsNull());
  EXPECT_EQ(run.States[0]["roster"]["players"].Size(), 1u);
  EXPECT_TRUE(run.States[1]["ended"].AsBool());
  EXPECT_EQ(folder.Read("KIDKB.DAT").size(), 44u);
}
