/*
 * Steers a run from inside the program's own calls: there is no thread or timer here, so a step is
 * taken when the program shows a window, presents, polls or waits. ShowWindow queues the name,
 * WaitEvent later queues Enter for the main screen, Present notes the first game frame, and
 * FollowStanding takes over from there. Injected keys share one queue, which PollEvent empties
 * before it asks the real backend. Once Halted is set, WaitEvent answers Halt.
 */
#include "ScriptedBackend.h"

#include <time.h>

#include <algorithm>

#include "UGameF.h"
#include "ULoginF.h"
#include "UMainF.h"

TScriptedBackend::TMoment TScriptedBackend::TMoment::Now() {
  timespec processor{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &processor);
  return {TClock::now(), static_cast<std::int64_t>(processor.tv_sec) * 1000000000 + processor.tv_nsec};
}

void TScriptedBackend::Inject(TEventKind kind, TBackendWindow window, std::uint16_t key, char ch) {
  TBackendEvent event;
  event.Kind = kind;
  event.Window = window;
  event.Key = key;
  event.Char = ch;
  Injected.push_back(std::move(event));
}

void TScriptedBackend::PressEnter(TBackendWindow window) {
  Inject(TEventKind::KeyDown, window, VK_RETURN, 0);
  Inject(TEventKind::Char, window, 0, '\r');
  Inject(TEventKind::KeyUp, window, VK_RETURN, 0);
}

// A form presents its first pixels before its window appears: the name entry
// counts as shown once its window is on the screen with them.
void TScriptedBackend::ShowWindow(TBackendWindow window, bool visible) {
  Real.ShowWindow(window, visible);
  if (NameEntered || !visible || !LoginF || window != LoginF->BackendWindow()) return;
  NameEntryShown = TMoment::Now();
  NameEntered = true;
  if (Goal == TGoal::NameEntry) {
    Halted = true;
    return;
  }
  for (char c : std::string("budi")) Inject(TEventKind::Char, window, 0, c);
  PressEnter(window);
}

void TScriptedBackend::Present(TBackendWindow window, const TPixelImage& client, bool paced) {
  Real.Present(window, client, paced);
  const TMoment now = TMoment::Now();
  if (!GameWindowShown.Reached() && EnterOnMainScreen.Reached() && paced && GameF &&
      window == GameF->BackendWindow()) {
    GameWindowShown = now;
    Halted = Goal == TGoal::GameWindow;
  }
  FollowStanding();
}

void TScriptedBackend::FollowWalking() {
  const int frame = GameF->FramesRendered();
  // Seen at frame 30, the stretch starts there and ends at the first look at frame 330 or later:
  // the end is counted from the frame actually seen.
  if (!StandingFrom.Reached() && frame >= kWalkSettleFrames) {
    StandingFrom = TMoment::Now();
    StretchFirstFrame = frame;
  } else if (StandingFrom.Reached() && frame - StretchFirstFrame >= kWalkStretchFrames) {
    StandingUntil = TMoment::Now();
    Halted = true;
    return;
  }
  // A new step waits until the last one has been polled, so keys do not pile up when frames come
  // faster than polls.
  if (Injected.empty() && frame != StepFrame) {
    StepFrame = frame;
    Inject(TEventKind::KeyDown, GameF->BackendWindow(), VK_RIGHT, 0);
    Inject(TEventKind::KeyUp, GameF->BackendWindow(), VK_RIGHT, 0);
  }
}

void TScriptedBackend::FollowStanding() {
  // GameF is used unchecked from here on: Present notes GameWindowShown only when GameF is set.
  if (!GameWindowShown.Reached() || Halted) return;
  if (Goal == TGoal::Walk) {
    FollowWalking();
    return;
  }
  if (Goal != TGoal::StandStill) return;
  const TClock::time_point now = TClock::now();
  // A zero AtDoor means the walk is not queued yet. It is stamped when the 108 key events are
  // queued, not on arrival, so the settling wait also asks for an empty queue.
  if (AtDoor == TClock::time_point{}) {
    // Ten pixels a step: the first door is 54 steps to the right.
    AtDoor = now;
    for (int step = 0; step < 54; ++step) {
      Inject(TEventKind::KeyDown, GameF->BackendWindow(), VK_RIGHT, 0);
      Inject(TEventKind::KeyUp, GameF->BackendWindow(), VK_RIGHT, 0);
    }
  } else if (!StandingFrom.Reached() && Injected.empty() && now - AtDoor >= kSettle) {
    StandingFrom = TMoment::Now();
  } else if (StandingFrom.Reached() && now - StandingFrom.Wall >= kStandStretch) {
    StandingUntil = TMoment::Now();
    Halted = true;
  }
}

bool TScriptedBackend::PollEvent(TBackendEvent& event) {
  CheckTime();
  FollowStanding();
  if (Halted) return false;
  if (!Injected.empty()) {
    event = std::move(Injected.front());
    Injected.pop_front();
    return true;
  }
  return Real.PollEvent(event);
}

TWaitResult TScriptedBackend::WaitEvent(std::uint64_t deadlineMs) {
  CheckTime();
  FollowStanding();
  if (Halted) return TWaitResult::Halt;
  if (!Injected.empty()) return TWaitResult::Ready;
  // The name was taken and the main screen shows the score table: Enter.
  if (NameEntered && !EnterOnMainScreen.Reached() && LoginF && !LoginF->Visible() && MainF &&
      MainF->Visible()) {
    EnterOnMainScreen = TMoment::Now();
    PressEnter(MainF->BackendWindow());
    return TWaitResult::Ready;
  }
  // Wakes at least every 100 ms to look at the time.
  return Real.WaitEvent(std::min<std::uint64_t>(deadlineMs, Real.TickCount() + 100));
}

void TScriptedBackend::BoxAppeared(const std::string& text) {
  BoxText = text;
  Halted = true;
}

void TScriptedBackend::CheckTime() {
  if (TClock::now() - Started > kGiveUpAfter) Halted = true;
}
