#include "SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <string_view>
#include <thread>

#include "PostedCalls.h"
#include "SdlKeys.h"
#include "SdlPresenter.h"
#include "SdlSignals.h"
#include "SdlX11.h"
#include "SysUtils.h"
#include "WakeSignal.h"
#include "Win1252.h"

namespace {

constexpr double FramePeriodSeconds = 1.0 / 60.0;
// Away from X11, how long a wait for input lasts at most before the posted
// calls are looked at again.
constexpr int PostedCallsLookMs = 10;

// The factor asked for, or else the largest whole factor that still leaves a
// desktop of at least 640 x 480 game pixels: the windows (at most about
// 400 x 350) stay comfortably inside.
int ChooseScale(int asked, int desktopWidth, int desktopHeight) {
  if (asked >= 1 && asked <= 8) return asked;
  if (const char* forced = std::getenv("NUMBRINA_SCALE")) {
    int n = std::atoi(forced);
    if (n >= 1 && n <= 8) return n;
  }
  return std::max(1, std::min(desktopWidth / 640, desktopHeight / 480));
}

bool DriverAskedFor(std::string_view driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && driver == asked;
}

class TSdlBackend : public TBackend {
 public:
  explicit TSdlBackend(const TSdlOptions& options);
  ~TSdlBackend() override;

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
  TPoint DesktopSize() override;
  bool PollEvent(TBackendEvent& event) override;
  TWaitResult WaitEvent(std::uint64_t deadlineMs) override;
  bool TakeIdleCycle() override { return true; }
  std::uint64_t TickCount() override { return SDL_GetTicks64(); }
  void Post(std::function<void()> call) override;
  // Runs save when the display connection is lost, before the process ends.
  void SetUrgentSave(std::function<void()> save) override { SetX11ConnectionLostSave(std::move(save)); }

 private:
  struct TWindow {
    SDL_Window* Sdl = nullptr;
    // Made when the window is first shown: some windows are never shown.
    std::unique_ptr<TSdlPresenter> Presenter;
    int ClientWidth = 0, ClientHeight = 0;
    // Pixels presented before the window was first shown, for its first picture.
    TPixelImage Unshown;
    // Where the client area was put, in the game's pixels.
    bool Placed = false;
    int ClientX = 0, ClientY = 0;
    bool Visible = false;
    TCursorShape Cursor = TCursorShape::Arrow;
    std::uint64_t NextFrame = 0;  // performance counter of the next paced present
    TPixelImage Uploaded;         // the client pixels the presenter took last
  };

  TWindow* Find(TBackendWindow window);
  void Translate(const SDL_Event& e);
  // Queues a typed character for a window.
  void PushTyped(Uint32 windowId, char ch);
  void Push(TEventKind kind, TBackendWindow window);
  void Redraw(TWindow& w);
  // Makes the window's presenter and hands it what was presented while the
  // window was hidden. Raises Exception when SDL cannot.
  void PreparePresenter(TWindow& w);
  // Hands the presenter new client pixels; false (and nothing kept) when it
  // could not take them.
  bool Upload(TWindow& w, const TPixelImage& client);
  void ApplyCursor(const TWindow& w);
  void PaceFrame(TWindow& w);

  std::map<TBackendWindow, TWindow> Windows;
  std::deque<TBackendEvent> Pending;
  // Calls from other threads, and what wakes a wait for them. On X11 the
  // backend never enters SDL's own wait: that wait wakes itself, whenever an
  // event is queued meanwhile, by a message sent through a second connection
  // to the X server to a window chosen when the wait began; a box closed on
  // the main connection can be gone by the time the server reads it, and the
  // server's BadWindow ends the program. Waits watch the X connection and
  // this signal instead.
  TPostedCalls PostedCalls;
  TWakeSignal PostedWake;
  // The X server's connection, looked for at the first window. Null away from X11.
  _XDisplay* XConnection = nullptr;
  bool XConnectionAsked = false;
  void OpenBackdrop(int screenWidth, int screenHeight);
  void PaintBackdrop();

  int Scale = 1;
  TPoint Desktop{640, 480};
  // Full screen: the black window beneath the game's, and where the game's
  // desktop starts on the screen (its margins centre it).
  SDL_Window* Backdrop = nullptr;
  SDL_Renderer* BackdropRenderer = nullptr;
  TPoint Origin;
  TBackendWindow LastFocused = 0;
  // Decided at the first showing: whether windows present through their
  // own surfaces rather than SDL renderers (see SdlPresenter.h).
  std::optional<bool> WindowSurfaces;
  SDL_Cursor* HandCursor = nullptr;
  SDL_Cursor* ArrowCursor = nullptr;
  // A signal ending the session becomes an EndSession event on the main loop.
  // Made last and ended first: its thread posts to the loop.
  std::unique_ptr<TSessionSignals> Signals;
};

TSdlBackend::TSdlBackend(const TSdlOptions& options) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw Exception(std::string("no display: ") + SDL_GetError());
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string_view name = driver ? driver : "";
  // With no display SDL quietly picks a driver that shows nothing.
  if ((name == "offscreen" || name == "dummy" || name.empty()) && !DriverAskedFor(name)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw Exception("no display: set DISPLAY (or WAYLAND_DISPLAY) to a running display");
  }
  // A window's surface on X11 is the server's shared memory, not an OpenGL
  // texture (SDL's choice otherwise): the surface presenter and the
  // backdrop's software renderer must not make an OpenGL context.
  if (name == "x11") SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    Scale = ChooseScale(options.Scale, mode.w, mode.h);
    Desktop = {mode.w / Scale, mode.h / Scale};
    if (options.Fullscreen) OpenBackdrop(mode.w, mode.h);
  }
  SDL_StartTextInput();
  Signals = std::make_unique<TSessionSignals>([this] { Post([this] { Push(TEventKind::EndSession, 0); }); });
}

TSdlBackend::~TSdlBackend() {
  Signals.reset();
  SetX11ConnectionLostSave({});
  for (auto& [id, w] : Windows) {
    w.Presenter.reset();
    SDL_DestroyWindow(w.Sdl);
  }
  if (BackdropRenderer) SDL_DestroyRenderer(BackdropRenderer);
  if (Backdrop) SDL_DestroyWindow(Backdrop);
  if (HandCursor) SDL_FreeCursor(HandCursor);
  if (ArrowCursor) SDL_FreeCursor(ArrowCursor);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void TSdlBackend::OpenBackdrop(int screenWidth, int screenHeight) {
  Backdrop = SDL_CreateWindow("Numbrina", 0, 0, screenWidth, screenHeight,
                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SKIP_TASKBAR);
  if (!Backdrop) throw Exception(std::string("Cannot create window: ") + SDL_GetError());
  BackdropRenderer = SDL_CreateRenderer(Backdrop, -1, SDL_RENDERER_SOFTWARE);
  Origin = {(screenWidth - Desktop.X * Scale) / 2, (screenHeight - Desktop.Y * Scale) / 2};
  PaintBackdrop();
}

void TSdlBackend::PaintBackdrop() {
  if (!BackdropRenderer) return;
  SDL_SetRenderDrawColor(BackdropRenderer, 0, 0, 0, 255);
  SDL_RenderClear(BackdropRenderer);
  SDL_RenderPresent(BackdropRenderer);
}

TSdlBackend::TWindow* TSdlBackend::Find(TBackendWindow window) {
  auto found = Windows.find(window);
  return found == Windows.end() ? nullptr : &found->second;
}

// --- Windows -----------------------------------------------------------------

TBackendWindow TSdlBackend::CreateWindow(const TWindowOptions& options) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (!options.Framed) flags |= SDL_WINDOW_BORDERLESS;
  if (options.StayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  int width = std::max(options.ClientWidth, 1) * Scale;
  int height = std::max(options.ClientHeight, 1) * Scale;
  SDL_Window* sdl = SDL_CreateWindow(Win1252ToUtf8(options.Title).c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!sdl) throw Exception(std::string("Cannot create window: ") + SDL_GetError());
  if (!XConnectionAsked) {
    XConnectionAsked = true;
    XConnection = X11ConnectionOf(sdl);
  }
  TBackendWindow id = SDL_GetWindowID(sdl);
  TWindow& w = Windows[id];
  w.Sdl = sdl;
  w.ClientWidth = options.ClientWidth;
  w.ClientHeight = options.ClientHeight;
  return id;
}

void TSdlBackend::DestroyWindow(TBackendWindow window) {
  TWindow* w = Find(window);
  if (!w) return;
  w->Presenter.reset();
  SDL_DestroyWindow(w->Sdl);
  Windows.erase(window);
  std::erase_if(Pending, [window](const TBackendEvent& e) { return e.Window == window; });
}

void TSdlBackend::ShowWindow(TBackendWindow window, bool visible) {
  TWindow* w = Find(window);
  if (!w || w->Visible == visible) return;
  w->Visible = visible;
  if (visible) {
    // Before showing: SDL may make the window anew for the renderer it picks.
    PreparePresenter(*w);
    SDL_ShowWindow(w->Sdl);
    Redraw(*w);
  } else {
    SDL_HideWindow(w->Sdl);
  }
}

void TSdlBackend::SetClientPosition(TBackendWindow window, int x, int y) {
  TWindow* w = Find(window);
  if (!w) return;
  w->Placed = true;
  w->ClientX = x;
  w->ClientY = y;
  SDL_SetWindowPosition(w->Sdl, Origin.X + x * Scale, Origin.Y + y * Scale);
}

void TSdlBackend::SetClientSize(TBackendWindow window, int width, int height) {
  TWindow* w = Find(window);
  if (!w) return;
  w->ClientWidth = width;
  w->ClientHeight = height;
  SDL_SetWindowSize(w->Sdl, std::max(width, 1) * Scale, std::max(height, 1) * Scale);
}

void TSdlBackend::SetTitle(TBackendWindow window, const std::string& title) {
  if (TWindow* w = Find(window)) SDL_SetWindowTitle(w->Sdl, Win1252ToUtf8(title).c_str());
}

void TSdlBackend::SetFramed(TBackendWindow window, bool framed) {
  if (TWindow* w = Find(window)) SDL_SetWindowBordered(w->Sdl, framed ? SDL_TRUE : SDL_FALSE);
}

void TSdlBackend::SetStayOnTop(TBackendWindow window, bool onTop) {
  if (TWindow* w = Find(window)) SDL_SetWindowAlwaysOnTop(w->Sdl, onTop ? SDL_TRUE : SDL_FALSE);
}

void TSdlBackend::ApplyCursor(const TWindow& w) {
  // SDL has one pointer for all windows: set it for the window it is over.
  if (w.Cursor == TCursorShape::None) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor*& cursor = w.Cursor == TCursorShape::Hand ? HandCursor : ArrowCursor;
  if (!cursor)
    cursor = SDL_CreateSystemCursor(w.Cursor == TCursorShape::Hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
  if (cursor) SDL_SetCursor(cursor);
  SDL_ShowCursor(SDL_ENABLE);
}

void TSdlBackend::SetCursor(TBackendWindow window, TCursorShape shape) {
  TWindow* w = Find(window);
  if (!w) return;
  w->Cursor = shape;
  if (SDL_GetMouseFocus() == w->Sdl) ApplyCursor(*w);
}

void TSdlBackend::FocusWindow(TBackendWindow window) {
  TWindow* w = Find(window);
  if (!w || !w->Visible) return;
  LastFocused = window;
  SDL_RaiseWindow(w->Sdl);
  // Without a window manager raising gives no focus; ask for it directly.
  SDL_SetWindowInputFocus(w->Sdl);
}

TPoint TSdlBackend::DesktopSize() { return Desktop; }

// --- Presentation ----------------------------------------------------------------

void TSdlBackend::PaceFrame(TWindow& w) {
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const auto period = static_cast<std::uint64_t>(static_cast<double>(frequency) * FramePeriodSeconds);
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (w.NextFrame > now) {
    // Sleep the whole wait: the system's sleep is precise to a fraction of a
    // millisecond, and the next frame is due a full period after this one
    // however late the wake-up, so the rate stays steady.
    const double seconds = static_cast<double>(w.NextFrame - now) / static_cast<double>(frequency);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    w.NextFrame += period;
  } else {
    // Late (or the first frame): count the rhythm from now.
    w.NextFrame = now + period;
  }
}

void TSdlBackend::PreparePresenter(TWindow& w) {
  if (w.Presenter) return;
  if (!WindowSurfaces) WindowSurfaces = PreferWindowSurfaces(w.Sdl);
  w.Presenter = *WindowSurfaces ? CreateSurfacePresenter(w.Sdl) : CreateRendererPresenter(w.Sdl);
  // An OpenGL renderer makes the window anew, which can lose its place.
  if (w.Placed) SDL_SetWindowPosition(w.Sdl, Origin.X + w.ClientX * Scale, Origin.Y + w.ClientY * Scale);
  if (w.Unshown.Width > 0 && Upload(w, w.Unshown)) w.Uploaded = std::move(w.Unshown);
  w.Unshown = TPixelImage();
}

bool TSdlBackend::Upload(TWindow& w, const TPixelImage& client) {
  if (w.Presenter->Upload(client)) return true;
  w.Uploaded = TPixelImage();
  return false;
}

void TSdlBackend::Redraw(TWindow& w) {
  if (w.Presenter) w.Presenter->Show(w.Uploaded);
}

void TSdlBackend::Present(TBackendWindow window, const TPixelImage& client, bool paced) {
  TWindow* w = Find(window);
  if (!w || client.Width <= 0 || client.Height <= 0) return;
  if (!w->Presenter) {
    // Never shown yet: keep the pixels for the first showing.
    w->Unshown = client;
    return;
  }
  const bool unchanged = w->Uploaded.Width == client.Width && w->Uploaded.Height == client.Height &&
                         w->Uploaded.Pixels == client.Pixels;
  if (!unchanged) {
    if (!Upload(*w, client)) return;
    w->Uploaded = client;
  }
  if (!w->Visible) return;
  if (paced) {
    PaceFrame(*w);
    // A frame of an animation equal to the one on the screen keeps its time
    // but is not presented again: a still scene costs next to nothing.
    if (unchanged) return;
  }
  Redraw(*w);
}

void TSdlBackend::PresentUnchanged(TBackendWindow window) {
  TWindow* w = Find(window);
  if (w && w->Visible && w->Presenter) PaceFrame(*w);
}

// --- Input -------------------------------------------------------------------

void TSdlBackend::Push(TEventKind kind, TBackendWindow window) {
  TBackendEvent event;
  event.Kind = kind;
  event.Window = window;
  Pending.push_back(std::move(event));
}

void TSdlBackend::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      TBackendEvent event;
      event.Kind = e.type == SDL_KEYDOWN ? TEventKind::KeyDown : TEventKind::KeyUp;
      event.Window = e.key.windowID;
      event.Key = VirtualKeyOf(e.key.keysym);
      event.Shift = ShiftStateOf(e.key.keysym.mod);
      Pending.push_back(event);
      char control = ControlCharacterOf(event.Key);
      if (e.type == SDL_KEYDOWN && control && !event.Shift.Ctrl && !event.Shift.Alt)
        PushTyped(e.key.windowID, control);
      return;
    }
    case SDL_TEXTINPUT:
      for (char ch : Utf8ToWin1252(e.text.text)) PushTyped(e.text.windowID, ch);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      TBackendEvent event;
      event.Kind = e.type == SDL_MOUSEBUTTONDOWN ? TEventKind::MouseDown : TEventKind::MouseUp;
      event.Window = e.button.windowID;
      event.X = e.button.x / Scale;
      event.Y = e.button.y / Scale;
      event.Button = e.button.button;
      Pending.push_back(event);
      return;
    }
    case SDL_MOUSEMOTION: {
      TBackendEvent event;
      event.Kind = TEventKind::MouseMove;
      event.Window = e.motion.windowID;
      event.X = e.motion.x / Scale;
      event.Y = e.motion.y / Scale;
      Pending.push_back(event);
      return;
    }
    case SDL_WINDOWEVENT: {
      TBackendWindow id = e.window.windowID;
      if (Backdrop && id == SDL_GetWindowID(Backdrop)) {
        // The black screen stays beneath: a click on it gives the focus back
        // to the game's window that had it.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) PaintBackdrop();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) FocusWindow(LastFocused);
        return;
      }
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Push(TEventKind::Close, id); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          LastFocused = id;
          Push(TEventKind::Activate, id);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Push(TEventKind::Deactivate, id); break;
        case SDL_WINDOWEVENT_EXPOSED:
          if (TWindow* w = Find(id)) Redraw(*w);
          Push(TEventKind::Expose, id);
          break;
        case SDL_WINDOWEVENT_ENTER:
          if (TWindow* w = Find(id)) ApplyCursor(*w);
          break;
        default: break;
      }
      return;
    }
    default: return;
  }
}

void TSdlBackend::PushTyped(Uint32 windowId, char ch) {
  TBackendEvent typed;
  typed.Kind = TEventKind::Char;
  typed.Window = windowId;
  typed.Char = ch;
  Pending.push_back(typed);
}

bool TSdlBackend::PollEvent(TBackendEvent& event) {
  SDL_Event e;
  while (Pending.empty() && SDL_PollEvent(&e)) Translate(e);
  if (!Pending.empty()) {
    event = std::move(Pending.front());
    Pending.pop_front();
    return true;
  }
  return PostedCalls.TakeEvent(event);
}

TWaitResult TSdlBackend::WaitEvent(std::uint64_t deadlineMs) {
  // Lowered before looking: a call posted from now on raises it again.
  PostedWake.Lower();
  if (!Pending.empty() || !PostedCalls.Empty()) return TWaitResult::Ready;
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return TWaitResult::Ready;
  int timeout = -1;
  if (deadlineMs != UINT64_MAX) {
    const std::uint64_t now = SDL_GetTicks64();
    if (deadlineMs <= now) return TWaitResult::Ready;
    timeout = static_cast<int>(std::min<std::uint64_t>(deadlineMs - now, INT_MAX));
  }
  if (XConnection) {
    X11WaitForInput(XConnection, PostedWake.Fd(), timeout);
  } else {
    // SDL's own wait cannot watch the wake signal: wait in short stretches.
    const int stretch = timeout < 0 ? PostedCallsLookMs : std::min(timeout, PostedCallsLookMs);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, stretch)) Translate(e);
  }
  return TWaitResult::Ready;
}

void TSdlBackend::Post(std::function<void()> call) {
  PostedCalls.Push(std::move(call));
  PostedWake.Raise();
}

}  // namespace

std::unique_ptr<TBackend> CreateSdlBackend(const TSdlOptions& options) {
  return std::make_unique<TSdlBackend>(options);
}
