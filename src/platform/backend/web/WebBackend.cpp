#include "WebBackend.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <exception>
#include <iostream>
#include <map>
#include <utility>

#include "Desktop.h"
#include "DomKeys.h"
#include "FramePacer.h"
#include "PageGlue.h"
#include "PostedCalls.h"
#include "SysUtils.h"
#include "TouchSteering.h"
#include "Win1252.h"

namespace {

// A small desktop: the game's windows (at most about 410 x 350 with their
// frames) stand on it with room around them. The canvas shows only the part
// of it the windows cover, which the page scales to fill the screen.
constexpr int DesktopWidth = 640;
constexpr int DesktopHeight = 480;
constexpr const char* Canvas = "#canvas";

TBackendEvent WindowEvent(TEventKind kind, TBackendWindow window) {
  TBackendEvent event;
  event.Kind = kind;
  event.Window = window;
  return event;
}

class TWebBackend;
TWebBackend* Current = nullptr;
std::function<std::string()> StateReporter;

class TWebBackend : public TBackend {
 public:
  TWebBackend();
  ~TWebBackend() override;

  TBackendWindow CreateWindow(const TWindowOptions& options) override;
  void DestroyWindow(TBackendWindow window) override;
  void ShowWindow(TBackendWindow window, bool visible) override;
  void SetClientPosition(TBackendWindow window, int x, int y) override;
  void SetClientSize(TBackendWindow window, int width, int height) override;
  void SetTitle(TBackendWindow window, const std::string& title) override;
  void SetFramed(TBackendWindow window, bool framed) override;
  void SetStayOnTop(TBackendWindow window, bool onTop) override;
  void SetCursor(TBackendWindow window, TCursorShape shape) override;
  void FocusWindow(TBackendWindow window) override;
  void Present(TBackendWindow window, const TPixelImage& client, bool paced) override;
  void PresentUnchanged(TBackendWindow window) override;
  TPoint DesktopSize() override { return {DesktopWidth, DesktopHeight}; }
  void ShowTextInput(TBackendWindow window, const TRect& area) override;
  void SetTouchSteering(TBackendWindow window, const TRect& target) override;
  bool PollEvent(TBackendEvent& event) override;
  TWaitResult WaitEvent(std::uint64_t deadlineMs) override;
  bool TakeIdleCycle() override { return true; }
  std::uint64_t TickCount() override { return static_cast<std::uint64_t>(emscripten_get_now()); }
  void Post(std::function<void()> call) override;
  void SetUrgentSave(std::function<void()> save) override { UrgentSave = std::move(save); }

  // The page may vanish (hidden, closed, frozen): the scores are saved now.
  void SaveNow();
  // Another tab of the site takes the game over: this one saves and ends.
  void EndSession() { Push(WindowEvent(TEventKind::EndSession, 0)); }

  // Input from the page.
  void KeyFromPage(std::uint16_t key, bool down, char typed, TShiftState shift);
  // A character typed in the page's text field (a touch screen's keyboard):
  // its key's press, the character and the key's release.
  void TypedOnPage(char typed);
  // The page was hidden or lost the focus (false), or came back (true): the
  // focused window is deactivated as when another program takes the focus,
  // and activated again on return.
  void PageActive(bool active);
  bool KeyEvent(int eventType, const EmscriptenKeyboardEvent& e);
  void MouseEvent(int eventType, const EmscriptenMouseEvent& e);
  // A finger on the canvas (CSS px from its corner): the mouse's left
  // button, or the steering of a window's figure.
  void TouchEvent(int phase, double cssX, double cssY);
  // The interval timer of a held finger: its key's repeats, until it is lifted.
  void RepeatSteering();
  void DrawIfNeeded();
  void Draw();
  // Time spent waiting for the browser since the page started, in ms.
  double WaitedMs() const { return Waited; }

 private:
  void Push(TBackendEvent event);
  void Activate(TBackendWindow window);
  TPoint DesktopPoint(double cssX, double cssY) const;
  void Pointer(TEventKind kind, TPoint p, int button);
  void ApplyCursor(int x, int y);
  void RequestDrawing();
  void WaitForPacedFrame();
  void TellTextArea();
  void ForgetTextInput();

  TDesktop Desktop{DesktopWidth, DesktopHeight};
  std::deque<TBackendEvent> Pending;
  TPostedCalls PostedCalls;
  TBackendWindow Focused = 0;
  TBackendWindow Captured = 0;  // the window a held mouse button went down on
  TBackendWindow FocusBeforeAway = 0;  // the focused window when the page went away
  bool Away = false;
  TBackendWindow TextWindow = 0;  // the window whose text box has the focus
  TRect TextArea;                 // that box, in the window's client coordinates
  TRect TextAreaShown;            // the box the page was told of, on the desktop
  TRect View{0, 0, DesktopWidth, DesktopHeight};  // the part of the desktop on the canvas
  TFramePacer Pacer;
  std::vector<unsigned char> Rgba;
  bool DrawingRequested = false;
  double Waited = 0;
  std::string CursorShown;
  std::function<void()> UrgentSave;
  std::map<TBackendWindow, TRect> SteeredFigures;  // by window, in client coordinates
  TBackendWindow SteeredWindow = 0;                // the window a finger steers
  TTouchSteering Steering{[this](std::uint16_t key, bool down) {
    if (Focused == SteeredWindow) KeyFromPage(key, down, key == VK_RETURN && down ? '\r' : 0, {});
  }};
  long SteeringRepeats = 0;  // the interval timer of a held finger's repeats
};

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* e, void*) {
  return Current && Current->KeyEvent(eventType, *e) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* e, void*) {
  if (Current) Current->MouseEvent(eventType, *e);
  return EM_FALSE;
}

void OnSteeringRepeat(void*) {
  if (Current) Current->RepeatSteering();
}

EM_BOOL OnAnimationFrame(double, void*) {
  if (Current) Current->DrawIfNeeded();
  return EM_FALSE;
}

TWebBackend::TWebBackend() {
  if (Current) throw Exception("The page has one web backend only");
  Current = this;
  // A page opened in a background tab starts away: its windows take the
  // focus when it is shown.
  Away = numbrina_page_hidden() != 0;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
  emscripten_set_mousedown_callback(Canvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(Canvas, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(Canvas, nullptr, EM_TRUE, OnMouse);
  numbrina_listen_for_touches();
  RequestDrawing();
}

TWebBackend::~TWebBackend() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(Canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(Canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(Canvas, nullptr, EM_TRUE, nullptr);
  if (SteeringRepeats) emscripten_clear_interval(SteeringRepeats);
  Current = nullptr;
}

// --- Windows -----------------------------------------------------------------

TBackendWindow TWebBackend::CreateWindow(const TWindowOptions& options) { return Desktop.Create(options); }

void TWebBackend::DestroyWindow(TBackendWindow window) {
  if (Focused == window) Focused = 0;
  if (Captured == window) Captured = 0;
  if (FocusBeforeAway == window) FocusBeforeAway = 0;
  if (TextWindow == window) ForgetTextInput();
  SteeredFigures.erase(window);
  if (SteeredWindow == window) Steering.Cancel();
  Desktop.Destroy(window);
  std::erase_if(Pending, [window](const TBackendEvent& e) { return e.Window == window; });
  RequestDrawing();
}

void TWebBackend::ShowWindow(TBackendWindow window, bool visible) {
  TDesktop::TWindow* w = Desktop.Find(window);
  if (!w || w->Visible == visible) return;
  w->Visible = visible;
  // A hidden window loses the focus; no other window takes it by itself.
  if (!visible && Focused == window) Activate(0);
  if (visible) Push(WindowEvent(TEventKind::Expose, window));
  RequestDrawing();
}

void TWebBackend::SetClientPosition(TBackendWindow window, int x, int y) {
  if (TDesktop::TWindow* w = Desktop.Find(window)) {
    w->X = x;
    w->Y = y;
    RequestDrawing();
  }
}

void TWebBackend::SetClientSize(TBackendWindow window, int width, int height) {
  if (TDesktop::TWindow* w = Desktop.Find(window)) {
    w->Options.ClientWidth = width;
    w->Options.ClientHeight = height;
    RequestDrawing();
  }
}

void TWebBackend::SetTitle(TBackendWindow window, const std::string& title) {
  if (TDesktop::TWindow* w = Desktop.Find(window)) {
    w->Options.Title = title;
    RequestDrawing();
  }
}

void TWebBackend::SetFramed(TBackendWindow window, bool framed) {
  if (TDesktop::TWindow* w = Desktop.Find(window)) {
    w->Options.Framed = framed;
    RequestDrawing();
  }
}

void TWebBackend::SetStayOnTop(TBackendWindow window, bool onTop) {
  if (TDesktop::TWindow* w = Desktop.Find(window)) {
    w->Options.StayOnTop = onTop;
    Desktop.Raise(window);
    RequestDrawing();
  }
}

void TWebBackend::SetCursor(TBackendWindow window, TCursorShape shape) {
  if (TDesktop::TWindow* w = Desktop.Find(window)) w->Cursor = shape;
}

void TWebBackend::Activate(TBackendWindow window) {
  if (window == Focused) return;
  if (TextWindow && TextWindow != window) ForgetTextInput();
  if (Focused) Push(WindowEvent(TEventKind::Deactivate, Focused));
  Focused = window;
  if (Focused) Push(WindowEvent(TEventKind::Activate, Focused));
}

void TWebBackend::FocusWindow(TBackendWindow window) {
  const TDesktop& desktop = Desktop;
  const TDesktop::TWindow* w = desktop.Find(window);
  if (!w || !w->Visible) return;
  Desktop.Raise(window);
  // While the page is away the window takes the focus on its return.
  if (Away) {
    FocusBeforeAway = window;
  } else {
    Activate(window);
  }
  RequestDrawing();
}

void TWebBackend::PageActive(bool active) {
  if (active == !Away) return;
  Away = !active;
  if (Away) {
    FocusBeforeAway = Focused;
    Activate(0);
    return;
  }
  const TDesktop& desktop = Desktop;
  const TDesktop::TWindow* w = desktop.Find(FocusBeforeAway);
  if (w && w->Visible) Activate(FocusBeforeAway);
  FocusBeforeAway = 0;
  RequestDrawing();
}

void TWebBackend::ShowTextInput(TBackendWindow window, const TRect& area) {
  if (window != Focused || !window) return;
  TextWindow = window;
  TextArea = area;
  RequestDrawing();
}

void TWebBackend::SetTouchSteering(TBackendWindow window, const TRect& target) {
  if (target.Width() > 0 && target.Height() > 0)
    SteeredFigures[window] = target;
  else
    SteeredFigures.erase(window);
  // A finger steering a figure that is gone lets go of its key.
  if (SteeredWindow == window && !SteeredFigures.contains(window)) Steering.Cancel();
}

void TWebBackend::ForgetTextInput() {
  TextWindow = 0;
  RequestDrawing();
}

// --- Presentation ----------------------------------------------------------------

void TWebBackend::Present(TBackendWindow window, const TPixelImage& client, bool paced) {
  TDesktop::TWindow* w = Desktop.Find(window);
  if (!w) return;
  w->Client = client;
  if (!w->Visible) return;
  if (paced) {
    // A frame of an animation: shown on the browser's next frame, at most 60 a second.
    Desktop.Invalidate();
    WaitForPacedFrame();
    Draw();
  } else {
    RequestDrawing();
  }
}

void TWebBackend::PresentUnchanged(TBackendWindow window) {
  const TDesktop::TWindow* w = Desktop.Find(window);
  // The frame's turn: the browser's next paced frame, as for a presentation.
  if (w && w->Visible) WaitForPacedFrame();
}

void TWebBackend::WaitForPacedFrame() {
  const double start = emscripten_get_now();
  while (!Pacer.TakeRefresh(WaitForAnimationFrame())) {
  }
  Waited += emscripten_get_now() - start;
}

void TWebBackend::RequestDrawing() {
  Desktop.Invalidate();
  if (DrawingRequested) return;
  DrawingRequested = true;
  emscripten_request_animation_frame(OnAnimationFrame, nullptr);
}

void TWebBackend::DrawIfNeeded() {
  DrawingRequested = false;
  if (Desktop.NeedsDrawing()) Draw();
}

void TWebBackend::Draw() {
  const TPixelImage& image = Desktop.Draw();
  View = Desktop.ViewBounds(numbrina_touch_screen() != 0);
  ShowOnCanvas(image, View, Rgba);
  TellTextArea();
}

void TWebBackend::TellTextArea() {
  TRect shown{};
  const TDesktop& desktop = Desktop;
  if (const TDesktop::TWindow* w = TextWindow ? desktop.Find(TextWindow) : nullptr; w && w->Visible)
    shown = {w->X + TextArea.Left, w->Y + TextArea.Top, w->X + TextArea.Right, w->Y + TextArea.Bottom};
  if (shown == TextAreaShown) return;
  TextAreaShown = shown;
  numbrina_text_area(shown.Left, shown.Top, shown.Width(), shown.Height());
}

// --- Input -------------------------------------------------------------------

void TWebBackend::Push(TBackendEvent event) {
  Pending.push_back(std::move(event));
  numbrina_wake();
}

void TWebBackend::KeyFromPage(std::uint16_t key, bool down, char typed, TShiftState shift) {
  if (!Focused) return;
  TBackendEvent event;
  event.Kind = down ? TEventKind::KeyDown : TEventKind::KeyUp;
  event.Window = Focused;
  event.Key = key;
  event.Shift = shift;
  Push(event);
  if (down && typed) {
    TBackendEvent ch;
    ch.Kind = TEventKind::Char;
    ch.Window = Focused;
    ch.Char = typed;
    Push(std::move(ch));
  }
}

void TWebBackend::TypedOnPage(char typed) {
  const std::uint16_t key = VirtualKeyOfTypedChar(typed);
  TShiftState shift;
  shift.Shift = typed >= 'A' && typed <= 'Z';
  KeyFromPage(key, true, typed, shift);
  KeyFromPage(key, false, 0, shift);
}

bool TWebBackend::KeyEvent(int eventType, const EmscriptenKeyboardEvent& e) {
  // The page's text field turns its own keys and input into the game's.
  if (numbrina_text_field_focused()) return false;
  const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
  // Every key gets its code (VK_NONE for one the table lacks), as natively.
  const std::uint16_t key = VirtualKeyOfDomKey(e.code, e.key);
  const char typed = TypedCharOfDomKey(e.key, e.ctrlKey || e.metaKey, e.altKey);
  TShiftState shift;
  shift.Shift = e.shiftKey;
  shift.Ctrl = e.ctrlKey;
  shift.Alt = e.altKey;
  KeyFromPage(key, down, typed, shift);
  // The browser keeps its own use of the keys the game needs and of typed
  // characters (quick find); shortcuts with Ctrl or the system key stay its own.
  return IsKeyKeptFromBrowser(key) || (typed != 0 && !e.ctrlKey && !e.metaKey);
}

TPoint TWebBackend::DesktopPoint(double cssX, double cssY) const {
  double width = 0, height = 0;
  emscripten_get_element_css_size(Canvas, &width, &height);
  if (width <= 0 || height <= 0) return {static_cast<int>(cssX), static_cast<int>(cssY)};
  return {View.Left + static_cast<int>(cssX * View.Width() / width),
          View.Top + static_cast<int>(cssY * View.Height() / height)};
}

void TWebBackend::ApplyCursor(int x, int y) {
  const TDesktop& desktop = Desktop;
  const TDesktop::THit hit = desktop.HitTest(x, y);
  std::string shape = "default";
  if (hit.Part == TDesktop::TPart::Client) {
    switch (desktop.Find(hit.Window)->Cursor) {
      case TCursorShape::Hand: shape = "pointer"; break;
      case TCursorShape::None: shape = "none"; break;
      default: break;
    }
  }
  if (shape != CursorShown) {
    CursorShown = shape;
    numbrina_set_cursor(shape.c_str());
  }
}

void TWebBackend::MouseEvent(int eventType, const EmscriptenMouseEvent& e) {
  const TEventKind kind = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? TEventKind::MouseDown
                          : eventType == EMSCRIPTEN_EVENT_MOUSEUP ? TEventKind::MouseUp
                                                                  : TEventKind::MouseMove;
  Pointer(kind, DesktopPoint(e.targetX, e.targetY), e.button == 0 ? 1 : e.button == 1 ? 2 : 3);
}

void TWebBackend::Pointer(TEventKind kind, TPoint p, int button) {
  const TDesktop& desktop = Desktop;
  const TDesktop::THit hit = desktop.HitTest(p.X, p.Y);
  ApplyCursor(p.X, p.Y);
  TBackendEvent event;
  event.Kind = kind;
  event.Button = button;
  switch (kind) {
    case TEventKind::MouseDown:
      if (!hit.Window) return;
      // A click raises the window and gives it the focus, as a window manager does.
      FocusWindow(hit.Window);
      if (hit.Part == TDesktop::TPart::CloseButton) {
        Push(WindowEvent(TEventKind::Close, hit.Window));
        return;
      }
      if (hit.Part != TDesktop::TPart::Client) return;
      Captured = hit.Window;
      break;
    case TEventKind::MouseUp:
      if (!Captured) return;
      break;
    default:
      event.Button = 0;
      if (!Captured && hit.Part != TDesktop::TPart::Client) return;
      break;
  }
  const TBackendWindow target = Captured ? Captured : hit.Window;
  const TDesktop::TWindow* w = desktop.Find(target);
  if (!w) return;
  event.Window = target;
  event.X = p.X - w->X;
  event.Y = p.Y - w->Y;
  if (event.Kind == TEventKind::MouseUp) Captured = 0;
  Push(std::move(event));
}

void TWebBackend::TouchEvent(int phase, double cssX, double cssY) {
  enum { Start, Move, End, Cancel };
  const TPoint p = DesktopPoint(cssX, cssY);
  const TDesktop& desktop = Desktop;
  const double now = emscripten_get_now();
  if (phase == Start) {
    Steering.Cancel();
    const TDesktop::THit hit = desktop.HitTest(p.X, p.Y);
    const auto figure = SteeredFigures.find(hit.Window);
    if (hit.Part != TDesktop::TPart::Client || figure == SteeredFigures.end()) {
      Pointer(TEventKind::MouseDown, p, 1);
      return;
    }
    FocusWindow(hit.Window);
    SteeredWindow = hit.Window;
    Steering.Down(figure->second, hit.X, hit.Y, now);
    if (!SteeringRepeats)
      SteeringRepeats = emscripten_set_interval(OnSteeringRepeat, TTouchSteering::RepeatEveryMs / 2, nullptr);
    return;
  }
  if (!Steering.Touching()) {
    // Not steering: the mouse, whose button is up once the finger is.
    if (phase == Move) Pointer(TEventKind::MouseMove, p, 0);
    if (phase == End || phase == Cancel) Pointer(TEventKind::MouseUp, p, 1);
    return;
  }
  const TDesktop::TWindow* w = desktop.Find(SteeredWindow);
  const int x = w ? p.X - w->X : 0, y = w ? p.Y - w->Y : 0;
  if (phase == Move) Steering.Move(x, y, now);
  if (phase == End) Steering.Up(x, y);
  if (phase == Cancel) Steering.Cancel();
  if (!Steering.Touching()) RepeatSteering();
}

void TWebBackend::RepeatSteering() {
  if (Steering.Touching()) {
    Steering.Repeat(emscripten_get_now());
  } else if (SteeringRepeats) {
    emscripten_clear_interval(SteeringRepeats);
    SteeringRepeats = 0;
  }
}

bool TWebBackend::PollEvent(TBackendEvent& event) {
  if (!Pending.empty()) {
    event = std::move(Pending.front());
    Pending.pop_front();
    return true;
  }
  return PostedCalls.TakeEvent(event);
}

TWaitResult TWebBackend::WaitEvent(std::uint64_t deadlineMs) {
  if (!Pending.empty() || !PostedCalls.Empty()) return TWaitResult::Ready;
  int timeout = -1;
  if (deadlineMs != UINT64_MAX) {
    const std::uint64_t now = TickCount();
    if (deadlineMs <= now) return TWaitResult::Ready;
    timeout = static_cast<int>(std::min<std::uint64_t>(deadlineMs - now, INT_MAX));
  }
  const double start = emscripten_get_now();
  WaitForInput(timeout);
  Waited += emscripten_get_now() - start;
  return TWaitResult::Ready;
}

void TWebBackend::SaveNow() {
  if (!UrgentSave) return;
  // Called from the page's event while the program waits: nothing may
  // reach the program's caller, so a failure is told on the console.
  try {
    UrgentSave();
  } catch (const std::exception& error) {
    std::cerr << "numbrina: the scores cannot be saved: " << error.what() << '\n';
  }
}

void TWebBackend::Post(std::function<void()> call) {
  PostedCalls.Push(std::move(call));
  numbrina_wake();
}

}  // namespace

std::unique_ptr<TBackend> CreateWebBackend() { return std::make_unique<TWebBackend>(); }

void SetWebStateReporter(std::function<std::string()> reporter) { StateReporter = std::move(reporter); }

void ShowWebEndNotice() { numbrina_end_notice(); }

// Called by the page.
extern "C" {

// The program's state as one JSON line (UTF-8); the pointer stays valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* numbrina_state() {
  static std::string text;
  text = StateReporter ? StateReporter() : std::string("null");
  return text.c_str();
}

// A key of the page's on-screen strip, pressed (down) or released: the same
// events as the keyboard's key with that virtual-key code.
EMSCRIPTEN_KEEPALIVE void numbrina_screen_key(int key, int down) {
  if (!Current || key <= 0 || key > 0xFFFF) return;
  char typed = 0;
  if (key >= '0' && key <= '9') typed = static_cast<char>(key);
  if (key == VK_RETURN) typed = 13;
  if (key == VK_BACK) typed = 8;
  if (key == VK_ESCAPE) typed = 27;
  Current->KeyFromPage(static_cast<std::uint16_t>(key), down != 0, typed, {});
}

// A finger on the canvas: phase 0 down, 1 moved, 2 lifted, 3 taken away by
// the browser; (x, y) in CSS px from the canvas's top-left corner.
EMSCRIPTEN_KEEPALIVE void numbrina_touch(int phase, double x, double y) {
  if (Current) Current->TouchEvent(phase, x, y);
}

// A character typed in the page's text field, as a Unicode code point.
EMSCRIPTEN_KEEPALIVE void numbrina_text_typed(int codepoint) {
  if (!Current || codepoint <= 0) return;
  const int typed = CodepointToWin1252(static_cast<char32_t>(codepoint));
  if (typed >= 32) Current->TypedOnPage(static_cast<char>(typed));
}

// The page is shown and has the focus (1), or is hidden or lost it (0).
EMSCRIPTEN_KEEPALIVE void numbrina_page_active(int active) {
  if (Current) Current->PageActive(active != 0);
}

// Milliseconds the program has spent waiting for the browser since the page
// started; the rest of the time its code was running.
EMSCRIPTEN_KEEPALIVE double numbrina_waited_ms() { return Current ? Current->WaitedMs() : 0; }

// The page may vanish: the program's urgent save, run at once. It must not
// wait for the browser (the program is suspended in a wait meanwhile).
EMSCRIPTEN_KEEPALIVE void numbrina_save_now() {
  if (Current) Current->SaveNow();
}

// Another tab of the site plays from now on: the program saves and ends as
// when the session ends, then the page shows its end notice.
EMSCRIPTEN_KEEPALIVE void numbrina_end_session() {
  if (Current) Current->EndSession();
}
}
