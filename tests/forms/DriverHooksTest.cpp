// A tiny two-window program driven the way the scripted driver drives the
// game: key strokes, idle cycles, clock steps, answers and screenshots, fed
// step by step whenever the program waits, including inside a modal loop.
#include <filesystem>

#include "Dialogs.h"
#include "FormsFixture.h"
#include "PngCodec.h"

namespace {

class TPlayF;
class TMenuF;
TMenuF* MenuF = nullptr;
TPlayF* PlayF = nullptr;
std::vector<std::string>* Log = nullptr;

class TPlayF : public TForm {
 public:
  int Frames = 0;
  bool IsActive = false;

  TPlayF() {
    SetClientSize(20, 10);
    KeyPreview = true;
    OnShow = [this] { Application->OnIdle = [this](bool& done) { IdleHandler(done); }; };
    OnActivate = [this] { IsActive = true; };
    OnDeactivate = [this] { IsActive = false; };
    OnKeyDown = [this](std::uint16_t& key, TShiftState) {
      if (key == VK_ESCAPE) Close();
    };
    OnClose = [this](TCloseAction&) { FormClose(); };
  }
  void IdleHandler(bool& done) {
    if (IsActive) {
      // Draw the frame: a bar as long as the frame count, as the display would.
      ++Frames;
      ClientPixels().At(Frames % 20, 0) = 0xFFFFFF;
      ClientPixelsChanged();
    }
    done = !IsActive;
  }
  void FormClose();
};

class TMenuF : public TForm {
 public:
  TMenuF() {
    SetClientSize(20, 10);
    KeyPreview = true;
    OnKeyDown = [this](std::uint16_t& key, TShiftState) { FormKeyDown(key); };
    OnClose = [](TCloseAction&) { Log->push_back("menu closed"); };
  }
  void FormKeyDown(std::uint16_t key) {
    if (key == VK_RETURN) {
      Hide();
      PlayF->ShowModal();
      Log->push_back("play returned");
    } else if (key == VK_ESCAPE) {
      if (MessageDlg("Selesai bermain?", mtConfirmation, mbYesNo, 0) == mrYes) Close();
    }
  }
};

void TPlayF::FormClose() {
  Log->push_back("play closed after " + std::to_string(Frames) + " frames");
  MenuF->Show();
}

class DriverHooksTest : public FormsTest {
 protected:
  std::vector<std::string> EventLog;
  DriverHooksTest() {
    Log = &EventLog;
    App.CreateForm(MenuF);
    App.CreateForm(PlayF);
  }
  ~DriverHooksTest() override { Log = nullptr; }
  // "key NAME": press, typed character, release in the active window.
  void Key(std::uint16_t key) {
    Then([this, key] { Backend.PushKeyStroke(key); });
  }
  void Frames(int n) {
    Then([this, n] { Backend.AllowIdleCycles(n); });
  }
};

TEST_F(DriverHooksTest, ScriptRunsThroughModalLoopsAndEndsTheProgram) {
  std::string shot = (std::filesystem::temp_directory_path() / "numbrina-driver-hooks.png").string();
  Key(VK_RETURN);
  Frames(3);
  Then([&] {
    EXPECT_EQ(PlayF->Frames, 3);
    EXPECT_EQ(Backend.FocusedWindow(), PlayF->BackendWindow());
    Backend.SaveScreenshot(PlayF->BackendWindow(), shot);
    Backend.Activate(0);  // another program takes the focus
  });
  Frames(4);  // inactive: the hook says done and the cycles lapse
  Then([&] {
    EXPECT_EQ(PlayF->Frames, 3);
    Backend.Activate(PlayF->BackendWindow());
  });
  Frames(2);
  Key(VK_ESCAPE);  // closes the game window
  Then([&] {
    EXPECT_TRUE(MenuF->Visible());
    EXPECT_EQ(Backend.FocusedWindow(), MenuF->BackendWindow());
  });
  Key(VK_ESCAPE);  // the box stays up: nothing is queued
  Then([&] {
    ASSERT_NE(ShownMessageBox(), nullptr);
    EXPECT_EQ(Backend.FocusedWindow(), ShownMessageBox()->BackendWindow());
    Backend.PushKeyStroke(VK_ESCAPE);  // No
  });
  Then([&] {
    EXPECT_EQ(ShownMessageBox(), nullptr);
    Answers.push_back(true);
    Backend.PushKeyStroke(VK_ESCAPE);
  });
  App.Run();

  EXPECT_FALSE(App.Halted());
  EXPECT_TRUE(App.Terminated());
  EXPECT_EQ(EventLog, (std::vector<std::string>{"play closed after 5 frames", "play returned", "menu closed"}));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Selesai bermain?", "Selesai bermain?"}));
  TPixelImage picture = LoadPng(shot);
  EXPECT_EQ(picture.At(3, 0), 0xFFFFFFu);
  EXPECT_EQ(picture.At(4, 0), ColorToPixel(clBtnFace));
}

TEST_F(DriverHooksTest, ScriptEndingInsideTheGameWindowStopsWithoutClosingIt) {
  Key(VK_RETURN);
  Frames(2);
  App.Run();
  EXPECT_TRUE(App.Halted());
  EXPECT_TRUE(EventLog.empty());
  EXPECT_TRUE(PlayF->Visible());
  EXPECT_EQ(PlayF->Frames, 2);
}

}  // namespace
