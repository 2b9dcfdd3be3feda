#pragma once
// A backend in front of the SDL one that plays the part of the person at the
// keyboard and notes when windows first show their pixels: it enters a name
// when the name entry is shown, presses Enter on the main screen, and halts
// the program once the moment a run looks for has come. Standing still, it
// also walks the child to the first door and notes the moments around a
// stretch of the child standing there; walking, it presses Right once a frame
// and notes the moments around a stretch of walking frames.
#include <chrono>
#include <cstdint>
#include <deque>

#include "Backend.h"

class TScriptedBackend : public TBackend {
 public:
  using TClock = std::chrono::steady_clock;
  // What a run looks for: the name entry on the screen, the first frame of
  // the game window after Enter on the main screen, or the end of a stretch
  // of standing still at the first door, or the end of a stretch of walking.
  enum class TGoal { NameEntry, GameWindow, StandStill, Walk };
  // Standing still: the wait at the door before the stretch starts, and the
  // stretch measured.
  static constexpr std::chrono::seconds kSettle{1};
  static constexpr std::chrono::seconds kStandStretch{5};
  // Walking: frames before the stretch starts, and the frames measured.
  static constexpr int kWalkSettleFrames = 30;
  static constexpr int kWalkStretchFrames = 300;

  TScriptedBackend(TBackend& real, TGoal goal) : Real(real), Goal(goal) {}

  // A moment seen: the steady clock, and this process's processor time so
  // far in nanoseconds. Zero when not reached.
  struct TMoment {
    TClock::time_point Wall{};
    std::int64_t Processor = 0;
    bool Reached() const { return Wall != TClock::time_point{}; }
    static TMoment Now();
  };
  TMoment NameEntryShown;
  TMoment EnterOnMainScreen;
  TMoment GameWindowShown;
  TMoment StandingFrom;
  TMoment StandingUntil;

  TBackendWindow CreateWindow(const TWindowOptions& options) override { return Real.CreateWindow(options); }
  void DestroyWindow(TBackendWindow window) override { Real.DestroyWindow(window); }
  void ShowWindow(TBackendWindow window, bool visible) override;
  void SetClientPosition(TBackendWindow window, int x, int y) override { Real.SetClientPosition(window, x, y); }
  void SetClientSize(TBackendWindow window, int width, int height) override {
    Real.SetClientSize(window, width, height);
  }
  void SetTitle(TBackendWindow window, const std::string& title) override { Real.SetTitle(window, title); }
  void SetFramed(TBackendWindow window, bool framed) override { Real.SetFramed(window, framed); }
  void SetStayOnTop(TBackendWindow window, bool onTop) override { Real.SetStayOnTop(window, onTop); }
  void SetCursor(TBackendWindow window, TCursorShape shape) override { Real.SetCursor(window, shape); }
  void FocusWindow(TBackendWindow window) override { Real.FocusWindow(window); }
  void Present(TBackendWindow window, const TPixelImage& client, bool paced) override;
  void PresentUnchanged(TBackendWindow window) override {
    Real.PresentUnchanged(window);
    FollowStanding();
  }
  TPoint DesktopSize() override { return Real.DesktopSize(); }
  bool PollEvent(TBackendEvent& event) override;
  TWaitResult WaitEvent(std::uint64_t deadlineMs) override;
  bool TakeIdleCycle() override { return !Halted && Real.TakeIdleCycle(); }
  std::uint64_t TickCount() override { return Real.TickCount(); }
  void Post(std::function<void()> call) override { Real.Post(std::move(call)); }
  // A message box came up instead of what the run looks for: the run halts.
  void BoxAppeared(const std::string& text);

  // The text of a box that came up instead, empty when none did.
  std::string BoxText;

  // A run that has not seen its goal after this long (a box came up
  // instead, say) is halted.
  static constexpr std::chrono::seconds kGiveUpAfter{60};

 private:
  void Inject(TEventKind kind, TBackendWindow window, std::uint16_t key, char ch);
  void PressEnter(TBackendWindow window);
  // Halts the run once it has taken too long.
  void CheckTime();
  // Standing still: walks to the door once the game window shows, and notes
  // the stretch's moments as they come. Walking: see FollowWalking.
  void FollowStanding();
  // A step right for every frame, and the stretch's moments.
  void FollowWalking();

  TBackend& Real;
  TGoal Goal;
  bool NameEntered = false;
  bool Halted = false;
  TClock::time_point Started = TClock::now();
  TClock::time_point AtDoor{};
  int StepFrame = -1;       // the frame of the last step pressed
  int StretchFirstFrame = 0;
  std::deque<TBackendEvent> Injected;
};
