#pragma once
// A headless application for one test, fed by a list of script steps.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Forms.h"
#include "HeadlessBackend.h"

class FormsTest : public ::testing::Test {
 protected:
  THeadlessBackend Backend;
  TApplication App{Backend};
  std::deque<std::function<void()>> Steps;
  int SourceCalls = 0;
  // The message boxes shown, as the scripted driver sees them: a box with
  // only OK is closed with Enter at once, a Yes/No box answered with Y or N
  // from Answers when one is queued (otherwise it stays up).
  struct TShownBox {
    std::string Text;
    TMsgDlgType Type;
  };
  std::vector<TShownBox> ShownBoxes;
  std::deque<bool> Answers;

  FormsTest() {
    // Each time a loop runs dry the next step runs; when none is left the
    // run halts, as when the driver's script ends.
    Backend.SetInputSource([this](THeadlessBackend&) {
      ++SourceCalls;
      if (Steps.empty()) return false;
      auto step = std::move(Steps.front());
      Steps.pop_front();
      step();
      return true;
    });
    App.OnMessageBox = [this](TMessageForm& box) {
      ShownBoxes.push_back({box.Text(), box.DlgType()});
      if (box.Buttons().size() == 1) {
        Backend.PushKeyStrokeFirst(VK_RETURN, box.BackendWindow());
      } else if (!Answers.empty()) {
        Backend.PushKeyStrokeFirst(Answers.front() ? 'Y' : 'N', box.BackendWindow());
        Answers.pop_front();
      }
    };
  }

  void Then(std::function<void()> step) { Steps.push_back(std::move(step)); }
  void Stroke(TForm& form, std::uint16_t key, TShiftState shift = {}) {
    Backend.PushKeyStroke(key, shift, form.BackendWindow());
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : ShownBoxes) texts.push_back(box.Text);
    return texts;
  }
};

// A form whose handlers write what happened into a shared log.
class TLogForm : public TForm {
 public:
  TLogForm(std::vector<std::string>& log, std::string name) : Log(log), Name(std::move(name)) {
    OnShow = [this] { Log.push_back(Name + ".show"); };
    OnClose = [this](TCloseAction&) { Log.push_back(Name + ".close"); };
    OnActivate = [this] { Log.push_back(Name + ".activate"); };
    OnDeactivate = [this] { Log.push_back(Name + ".deactivate"); };
  }
  std::vector<std::string>& Log;
  std::string Name;
};
