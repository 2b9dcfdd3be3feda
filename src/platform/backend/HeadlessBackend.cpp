/*
 * Stands in for a screen: window calls update a map of states, input is a queue filled by the Push
 * methods, and time is a counter moved by AdvanceClock. PollEvent empties the queue and then the
 * posted calls. When nothing is left and no deadline has passed, WaitEvent calls the input source
 * with this backend, so that it can push events, grant idle cycles or advance the clock before the
 * message loop looks again. Without a source, or once it returns false, the run is halted and
 * later waits return Halt at once.
 */
#include "HeadlessBackend.h"

#include <algorithm>
#include <utility>

#include "PngCodec.h"
#include "SysUtils.h"

THeadlessBackend::THeadlessBackend() = default;
THeadlessBackend::~THeadlessBackend() = default;

// --- Feeding the program -----------------------------------------------------

void THeadlessBackend::SetInputSource(TInputSource source) { InputSource = std::move(source); }

// Window 0 stands for the focused one, settled when the event is pushed, so a later change of
// focus does not redirect it. With no focus the event goes to window 0.
TBackendWindow THeadlessBackend::Target(TBackendWindow window) const { return window ? window : Focused; }

void THeadlessBackend::PushEvent(TBackendEvent event) { Events.push_back(std::move(event)); }

void THeadlessBackend::PushKey(TEventKind kind, std::uint16_t key, TShiftState shift,
                               TBackendWindow window) {
  TBackendEvent event;
  event.Kind = kind;
  event.Window = Target(window);
  event.Key = key;
  event.Shift = shift;
  PushEvent(std::move(event));
}

void THeadlessBackend::PushKeyDown(std::uint16_t key, TShiftState shift, TBackendWindow window) {
  PushKey(TEventKind::KeyDown, key, shift, window);
}

void THeadlessBackend::PushKeyUp(std::uint16_t key, TShiftState shift, TBackendWindow window) {
  PushKey(TEventKind::KeyUp, key, shift, window);
}

void THeadlessBackend::PushChar(char ch, TBackendWindow window) {
  TBackendEvent event;
  event.Kind = TEventKind::Char;
  event.Window = Target(window);
  event.Char = ch;
  PushEvent(std::move(event));
}

namespace {

// The character a key types on a plain keyboard, 0 for none.
char TypedCharacter(std::uint16_t key, TShiftState shift) {
  // Shift alone goes on, but Ctrl or Alt makes the stroke a command that types nothing.
  if (shift.Ctrl || shift.Alt) return 0;
  if (key >= '0' && key <= '9') return static_cast<char>(key);
  // Letter codes are the capitals, so without Shift 'C' (67) becomes 67 - 65 + 97 = 99, 'c'.
  if (key >= 'A' && key <= 'Z') return static_cast<char>(shift.Shift ? key : key - 'A' + 'a');
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<char>('0' + key - VK_NUMPAD0);
  switch (key) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return 13;
    case VK_BACK: return 8;
    case VK_ESCAPE: return 27;
    case VK_TAB: return 9;
    default: return 0;
  }
}

}  // namespace

void THeadlessBackend::PushKeyStroke(std::uint16_t key, TShiftState shift, TBackendWindow window) {
  PushKeyDown(key, shift, window);
  // A key that types nothing, such as an arrow, gives just the down and up events.
  if (char ch = TypedCharacter(key, shift)) PushChar(ch, window);
  PushKeyUp(key, shift, window);
}

void THeadlessBackend::PushKeyStrokeFirst(std::uint16_t key, TBackendWindow window) {
  // Queued as a stroke, then moved in front of what was pending before.
  const std::size_t pending = Events.size();
  PushKeyStroke(key, {}, window);
  // With A and B pending, the stroke makes the queue A, B, down, char, up; the rotation turns it
  // into down, char, up, A, B, keeping both groups in order.
  std::rotate(Events.begin(), Events.begin() + static_cast<std::ptrdiff_t>(pending), Events.end());
}

// The window is used as given, with no fallback to the focused one, and a click does not move the
// focus by itself.
void THeadlessBackend::PushClick(TBackendWindow window, int x, int y) {
  for (TEventKind kind : {TEventKind::MouseMove, TEventKind::MouseDown, TEventKind::MouseUp}) {
    TBackendEvent event;
    event.Kind = kind;
    event.Window = window;
    event.X = x;
    event.Y = y;
    event.Button = kind == TEventKind::MouseMove ? 0 : 1;
    PushEvent(std::move(event));
  }
}

void THeadlessBackend::PushClose(TBackendWindow window) {
  TBackendEvent event;
  event.Kind = TEventKind::Close;
  event.Window = window;
  PushEvent(std::move(event));
}

// Queues the loss before the gain, so the program sees the old window deactivated first. Window 0
// takes the focus away and gives it to none.
void THeadlessBackend::Activate(TBackendWindow window) {
  if (window == Focused) return;
  if (Focused) {
    TBackendEvent lost;
    lost.Kind = TEventKind::Deactivate;
    lost.Window = Focused;
    PushEvent(std::move(lost));
  }
  // Changes at once, ahead of the queued events: a key pushed next for window 0 already goes to
  // the new window.
  Focused = window;
  if (Focused) {
    TBackendEvent gained;
    gained.Kind = TEventKind::Activate;
    gained.Window = Focused;
    PushEvent(std::move(gained));
  }
}

// Replaces the budget instead of adding to it. WaitEvent clears what is left before it calls the
// input source, so a grant made inside the source survives until the loop's next idle cycles.
void THeadlessBackend::AllowIdleCycles(int n) { IdleBudget = n > 0 ? n : 0; }

// Wakes nothing by itself; WaitEvent compares deadlines with the new time when it is next called.
void THeadlessBackend::AdvanceClock(std::uint64_t ms) { Clock += ms; }

// --- Looking at it -----------------------------------------------------------

const THeadlessBackend::TWindowState* THeadlessBackend::Window(TBackendWindow window) const {
  auto found = WindowList.find(window);
  return found == WindowList.end() ? nullptr : &found->second;
}

void THeadlessBackend::SaveScreenshot(TBackendWindow window, const std::string& fileName) const {
  const TWindowState* state = Window(window);
  if (!state) throw Exception("No such window: " + IntToStr(window));
  if (state->Presented().Width > 0 && state->Presented().Height > 0) {
    SavePng(state->Presented(), fileName);
  } else {
    // Never presented: what the screen would show is an empty black client area.
    SavePng(TPixelImage(state->Options.ClientWidth, state->Options.ClientHeight), fileName);
  }
}

bool THeadlessBackend::HasPendingEvents() const {
  if (!Events.empty()) return true;
  return !PostedCalls.Empty();
}

// --- Windows -----------------------------------------------------------------

THeadlessBackend::TWindowState& THeadlessBackend::State(TBackendWindow window) {
  auto found = WindowList.find(window);
  // Window returns null for an unknown id, but here it throws, so a call on a destroyed window
  // shows up in the run.
  if (found == WindowList.end()) throw Exception("No such window: " + IntToStr(window));
  return found->second;
}

TBackendWindow THeadlessBackend::CreateWindow(const TWindowOptions& options) {
  TBackendWindow id = NextWindow++;
  WindowList[id].Options = options;
  return id;
}

void THeadlessBackend::DestroyWindow(TBackendWindow window) {
  // Cleared directly, not through Activate, since a window being destroyed is to get no Deactivate
  // event.
  if (Focused == window) Focused = 0;
  WindowList.erase(window);
  // Events still queued for the window go too, or the program would be handed input for a window
  // that is gone. Posted calls are held elsewhere and stay.
  std::erase_if(Events, [window](const TBackendEvent& e) { return e.Window == window; });
}

void THeadlessBackend::ShowWindow(TBackendWindow window, bool visible) {
  TWindowState& state = State(window);
  state.Visible = visible;
  // A hidden window loses the focus; no other window gets it by itself.
  if (!visible && Focused == window) Activate(0);
}

void THeadlessBackend::SetClientPosition(TBackendWindow window, int x, int y) {
  TWindowState& state = State(window);
  state.X = x;
  state.Y = y;
}

void THeadlessBackend::SetClientSize(TBackendWindow window, int width, int height) {
  TWindowState& state = State(window);
  state.Options.ClientWidth = width;
  state.Options.ClientHeight = height;
}

void THeadlessBackend::SetTitle(TBackendWindow window, const std::string& title) { State(window).Options.Title = title; }
void THeadlessBackend::SetFramed(TBackendWindow window, bool framed) { State(window).Options.Framed = framed; }
void THeadlessBackend::SetStayOnTop(TBackendWindow window, bool onTop) { State(window).Options.StayOnTop = onTop; }
void THeadlessBackend::SetCursor(TBackendWindow window, TCursorShape shape) { State(window).Cursor = shape; }

void THeadlessBackend::FocusWindow(TBackendWindow window) {
  // A hidden window is passed over silently, so ShowWindow has to come before FocusWindow.
  if (State(window).Visible) Activate(window);
}

void THeadlessBackend::Present(TBackendWindow window, const TPixelImage& client, bool paced) {
  TWindowState& state = State(window);
  state.Copy = client;
  // Copy and Kept replace each other: a reference from an earlier PresentKept must not outlive the
  // newer copy.
  state.Kept = nullptr;
  ++state.PresentCount;
  if (paced) ++state.PacedPresentCount;
}

void THeadlessBackend::PresentKept(TBackendWindow window, const TPixelImage& client, bool paced) {
  TWindowState& state = State(window);
  // Just the address is kept, so later reads see the owner's image as it is then.
  state.Kept = &client;
  state.Copy = TPixelImage();
  ++state.PresentCount;
  if (paced) ++state.PacedPresentCount;
}

// Counted apart from the presented frames, so tests can tell a skipped redraw from a real one.
void THeadlessBackend::PresentUnchanged(TBackendWindow window) { ++State(window).UnchangedFrameCount; }

TPoint THeadlessBackend::DesktopSize() { return {DesktopWidth, DesktopHeight}; }

// --- Input -------------------------------------------------------------------

bool THeadlessBackend::PollEvent(TBackendEvent& event) {
  // Queued input goes first, so a posted call waits until the queue is empty, even if it was
  // posted earlier.
  if (!Events.empty()) {
    event = std::move(Events.front());
    Events.pop_front();
    return true;
  }
  return PostedCalls.TakeEvent(event);
}

TWaitResult THeadlessBackend::WaitEvent(std::uint64_t deadlineMs) {
  if (Halted) return TWaitResult::Halt;
  // A loop that waits has finished its idle cycles; unused ones lapse.
  IdleBudget = 0;
  // The clock stands still while waiting: at 480 with a deadline of 500 and nothing pending, the
  // source is asked again on each wait until it has advanced 20 ms or pushed something.
  if (HasPendingEvents() || deadlineMs <= Clock) return TWaitResult::Ready;
  // Returning true promises no event; the loop polls, finds nothing and waits again. Returning
  // false ends the run.
  if (!InputSource || !InputSource(*this)) {
    Halted = true;
    return TWaitResult::Halt;
  }
  return TWaitResult::Ready;
}

bool THeadlessBackend::TakeIdleCycle() {
  // After AllowIdleCycles(3) three calls say yes and the fourth says no.
  if (IdleBudget <= 0) return false;
  --IdleBudget;
  return true;
}

void THeadlessBackend::Post(std::function<void()> call) {
  // Calls may come from any thread and Events is used without a lock, so they go to a queue of
  // their own.
  PostedCalls.Push(std::move(call));
}
