/*
 * Translates script commands into backend input and reports on the program. Run installs Step as
 * the input source; Step first works off what an earlier command left over in StrokesLeft,
 * TypedText or MsLeft, and only then reads new commands. Execute handles them while the program
 * runs, ExecuteQuiet once it has ended, and their result decides whether Step returns to the
 * program or reads on. A failure is kept in FError, which Run turns into its exit code.
 */
#include "Driver.h"

#include <algorithm>
#include <filesystem>

#include "DDrawDisplay.h"
#include "Numbrina.h"
#include "ProgramState.h"
#include "RtlSystem.h"
#include "SysUtils.h"
#include "UGameF.h"
#include "ULoginF.h"
#include "UMainF.h"
#include "UWaitF.h"
#include "Win1252.h"

TDriver::TDriver(TScriptReader& script, std::ostream& out, std::string baseFolder, TPlaySettings settings)
    : Script(script), Out(out), BaseFolder(std::move(baseFolder)), Settings(std::move(settings)) {}

int TDriver::Run() {
  Backend.SetInputSource([this](THeadlessBackend&) { return Step(); });
  TDDrawDisplay::Instance().SetDesktopSize(THeadlessBackend::DesktopWidth, THeadlessBackend::DesktopHeight);
  {
    // The inner block keeps the program alive for the last Step below, whose commands still look
    // at its windows, and destroys it before Run returns.
    TNumbrinaProgram program(
        Backend,
        [this](TApplication& app) {
          app.OnMessageBox = [this](TMessageForm& box) { BoxAppears(box); };
        },
        Settings);
    program.Run();
    if (!Application->Halted()) {
      // The program ended by itself: the rest of the script reads its final state.
      Ended = true;
      Step();
    }
  }
  // Tested last, because the closing Step can fail as well.
  return FError.empty() ? 0 : 2;
}

void TDriver::BoxAppears(TMessageForm& box) {
  Out << "box: " << Win1252ToUtf8(box.Text()) << std::endl;
  BoxTexts.push_back(box.Text());
  const auto buttons = box.Buttons();
  // A button that yields mrNo is what marks a box as a question.
  const bool yesNo = std::any_of(buttons.begin(), buttons.end(), [](const TButton* b) { return b->ModalResult == mrNo; });
  if (!yesNo) {
    Backend.PushKeyStrokeFirst(VK_RETURN, box.BackendWindow());
  } else if (!Answers.empty()) {
    // Each answer serves one box: with yes and no queued, the first question gets Y and the next
    // one T.
    Backend.PushKeyStrokeFirst(Answers.front() ? 'Y' : 'T', box.BackendWindow());
    Answers.pop_front();
  }
}

bool TDriver::Step() {
  try {
    // One stroke per call, so that the program can react before the next. A key command with count
    // 3 pushes one in Execute and the other two here.
    if (StrokesLeft > 0) {
      PushStroke();
      return true;
    }
    if (TypedNext < TypedText.size()) {
      Backend.PushChar(TypedText[TypedNext++]);
      return true;
    }
    if (MsLeft > 0) {
      --MsLeft;
      Backend.AdvanceClock(1);
      return true;
    }
    // Commands that give the program nothing to do are carried out in a row. After the end
    // ExecuteQuiet returns false each time, so the loop runs through to the end of the script.
    while (auto command = Script.Next()) {
      if (Ended ? ExecuteQuiet(*command) : Execute(*command)) return true;
    }
  } catch (const std::exception& error) {
    // A bad command, or one that failed (a screenshot that cannot be written).
    FError = error.what();
  }
  return false;
}

void TDriver::PushStroke() {
  --StrokesLeft;
  Backend.PushKeyStroke(StrokeKey.VirtualKey, Modifiers);
}

// Called before the key event is pushed, so pressing Shift already reports Shift as down and
// releasing it reports it as up. The state lasts for later key commands until the matching
// release.
void TDriver::TrackModifier(const TScriptCommand& command) {
  const bool down = command.Kind == TCommandKind::KeyDown;
  switch (command.Key.VirtualKey) {
    case VK_SHIFT: Modifiers.Shift = down; break;
    case VK_CONTROL: Modifiers.Ctrl = down; break;
    case VK_MENU: Modifiers.Alt = down; break;
    default: break;
  }
}

bool TDriver::Execute(const TScriptCommand& c) {
  switch (c.Kind) {
    case TCommandKind::Key:
      StrokeKey = c.Key;
      StrokesLeft = c.Number;
      PushStroke();
      return true;
    case TCommandKind::KeyDown:
      TrackModifier(c);
      Backend.PushKeyDown(c.Key.VirtualKey, Modifiers);
      return true;
    case TCommandKind::KeyUp:
      TrackModifier(c);
      Backend.PushKeyUp(c.Key.VirtualKey, Modifiers);
      return true;
    case TCommandKind::Type:
      TypedText = c.Text;
      TypedNext = 0;
      // With no characters there is nothing to wait for, and TypedText[0] below would not be a
      // character of the text.
      if (TypedText.empty()) return false;
      Backend.PushChar(TypedText[TypedNext++]);
      return true;
    case TCommandKind::Close:
      Backend.PushClose(WindowId(c.Window));
      return true;
    case TCommandKind::Click:
      Backend.PushClick(WindowId(c.Window), c.X, c.Y);
      return true;
    case TCommandKind::Frames:
      Backend.AllowIdleCycles(static_cast<int>(c.Number));
      return c.Number > 0;
    case TCommandKind::Ms:
      // Without this test "ms 0" would still move the clock. For 5 ms one is spent here and MsLeft
      // keeps 4 for the following Steps.
      if (c.Number == 0) return false;
      MsLeft = c.Number - 1;
      Backend.AdvanceClock(1);
      return true;
    case TCommandKind::Activate:
      Backend.Activate(WindowId(c.Window));
      return true;
    case TCommandKind::Deactivate:
      // A window without the focus has none to lose; going on would take it from whichever window
      // does have it.
      if (Backend.FocusedWindow() != WindowId(c.Window)) return false;
      Backend.Activate(0);
      return true;
    default:
      return ExecuteQuiet(c);
  }
}

// Returns false throughout, so Step goes straight on to the next command.
bool TDriver::ExecuteQuiet(const TScriptCommand& c) {
  switch (c.Kind) {
    case TCommandKind::Answer:
      // Answers are taken when a box appears, so one queued while a question is already up waits
      // for the next question.
      Answers.push_back(c.Yes);
      break;
    case TCommandKind::Clock: {
      const auto ms = static_cast<std::uint32_t>(c.Number);
      // The value is captured by copy, since c is gone when the clock is read; every reading gives
      // the same time.
      SetTimeOfDayClock([ms] { return ms; });
      break;
    }
    case TCommandKind::Seed:
      SetRandSeed(static_cast<std::uint32_t>(c.Number));
      break;
    case TCommandKind::Shot:
      Backend.SaveScreenshot(WindowId(c.Window), OutputPath(c.Text));
      break;
    case TCommandKind::LoseSurfaces:
      TDDrawDisplay::Instance().LoseAllSurfaces();
      break;
    case TCommandKind::FailDisplay:
      TDDrawDisplay::Instance().FailNextCreate(static_cast<HRESULT>(c.Number));
      break;
    case TCommandKind::State:
      Out << ProgramStateJson(Ended, BoxTexts) << std::endl;
      break;
    default:
      break;  // input after the program has ended goes nowhere
  }
  return false;
}

// Looks the window up anew for each command, because forms and boxes come and go. A name not
// listed here stands for WaitF.
TBackendWindow TDriver::WindowId(const std::string& name) const {
  if (name == "Dialog") {
    const TMessageForm* box = ShownMessageBox();
    if (!box) throw Exception("no message box is shown");
    return box->BackendWindow();
  }
  // The casts give the branches one common pointer type, which the conditional operator needs.
  const TForm* form = name == "MainF"    ? static_cast<const TForm*>(MainF)
                      : name == "LoginF" ? static_cast<const TForm*>(LoginF)
                      : name == "GameF"  ? static_cast<const TForm*>(GameF)
                                         : static_cast<const TForm*>(WaitF);
  if (!form) throw Exception("the window " + name + " does not exist");
  return form->BackendWindow();
}

// With the base folder "out", "a.png" becomes a file inside "out", while an absolute name is kept
// as it is.
std::string TDriver::OutputPath(const std::string& fileName) const {
  const std::filesystem::path path(fileName);
  return path.is_absolute() ? fileName : (std::filesystem::path(BaseFolder) / path).string();
}
