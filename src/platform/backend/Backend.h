#pragma once
// The one interface between the forms layer and the machine it runs on: windows,
// input, presentation and clock. Message boxes are windows like any other
// (the forms layer draws them), so a backend shows no boxes of its own. Two
// implementations exist: real windows through SDL2 (SdlBackend.h) and a
// headless one for tests and the scripted driver (HeadlessBackend.h). Nothing
// above the forms layer knows which.
//
// All calls except Post() are made from the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Types.h"
#include "VirtualKeys.h"

// A window of the backend; 0 is no window.
using TBackendWindow = std::uint32_t;

// How a window is created. Sizes and positions are in the game's pixels; a
// backend that scales the display does so itself.
struct TWindowOptions {
  std::string Title;       // Windows-1252
  int ClientWidth = 0;
  int ClientHeight = 0;
  bool Framed = true;      // title bar and close button, no resizing
  bool StayOnTop = false;
};

// The mouse pointer's look while it is over a window.
enum class TCursorShape : std::uint8_t { Arrow, Hand, None };

enum class TEventKind : std::uint8_t {
  KeyDown,     // Key, Shift (also sent for auto-repeat)
  KeyUp,       // Key, Shift
  Char,        // Char: a typed character (Windows-1252), also 13 for Enter and 8 for Backspace
  MouseDown,   // X, Y in client coordinates, Button (1 left, 2 middle, 3 right)
  MouseUp,     // X, Y, Button
  MouseMove,   // X, Y
  Close,       // the system close command (close button, Alt+F4)
  Activate,    // the window got the input focus
  Deactivate,  // the window lost the input focus
  Expose,      // the window's pixels must be presented again
  Posted,      // Call, handed in through Post()
  EndSession,  // the session is ending (a signal, logging out): save, then end asking nothing
};

struct TBackendEvent {
  TEventKind Kind = TEventKind::KeyDown;
  TBackendWindow Window = 0;  // 0 for Posted
  std::uint16_t Key = 0;
  TShiftState Shift;
  char Char = 0;
  int X = 0, Y = 0, Button = 0;
  std::function<void()> Call;
};

// What a message loop is told when it waits for input.
enum class TWaitResult : std::uint8_t {
  Ready,  // an event may be pending or the deadline passed: look again
  Halt,   // the run is over (the driver's script ended): unwind every loop now
};

class TBackend {
 public:
  virtual ~TBackend() = default;

  // Windows. A new window is hidden, at (0, 0).
  virtual TBackendWindow CreateWindow(const TWindowOptions& options) = 0;
  virtual void DestroyWindow(TBackendWindow window) = 0;
  virtual void ShowWindow(TBackendWindow window, bool visible) = 0;
  // Screen position of the client area's top-left corner.
  virtual void SetClientPosition(TBackendWindow window, int x, int y) = 0;
  virtual void SetClientSize(TBackendWindow window, int width, int height) = 0;
  virtual void SetTitle(TBackendWindow window, const std::string& title) = 0;
  virtual void SetFramed(TBackendWindow window, bool framed) = 0;
  virtual void SetStayOnTop(TBackendWindow window, bool onTop) = 0;
  virtual void SetCursor(TBackendWindow window, TCursorShape shape) = 0;
  // Raises the window and gives it the keyboard focus.
  virtual void FocusWindow(TBackendWindow window) = 0;
  // Shows these client pixels in the window. Paced: a frame of an animation,
  // shown at a steady rate (at most 60 a second) on a real screen.
  virtual void Present(TBackendWindow window, const TPixelImage& client, bool paced) = 0;
  // Present, for client pixels that their owner keeps unchanged until its
  // next presentation to this window or the window's destruction: a backend
  // that keeps the frame shown last may keep a reference in place of a copy.
  virtual void PresentKept(TBackendWindow window, const TPixelImage& client, bool paced) {
    Present(window, client, paced);
  }
  // A text box with the focus stands at area (client coordinates) of the
  // window, told at each painting of the box: a backend whose screen may have
  // no keyboard (a touch screen) offers one for typing into it. Forgotten
  // when the window loses the focus.
  virtual void ShowTextInput(TBackendWindow window, const TRect& area) {
    (void)window;
    (void)area;
  }
  // A figure in the window is steered by the arrow keys and stands at target
  // (client coordinates): a backend whose screen is touched (a touch screen
  // without keys) turns a finger held left or right of it into that arrow key
  // held, and a tap on it into Enter. An empty target: touches are the mouse.
  virtual void SetTouchSteering(TBackendWindow window, const TRect& target) {
    (void)window;
    (void)target;
  }
  // A paced frame whose client pixels equal those presented last to this
  // window: it takes its turn in the rhythm of paced frames (a real screen
  // waits for it as for any other frame) but nothing is presented again.
  virtual void PresentUnchanged(TBackendWindow window) = 0;
  // The size of the desktop in the game's pixels.
  virtual TPoint DesktopSize() = 0;

  // Input. PollEvent takes the next pending event, false when there is none.
  virtual bool PollEvent(TBackendEvent& event) = 0;
  // Waits until an event is pending or the clock reaches deadlineMs (no
  // deadline: UINT64_MAX). Returns Halt when the run must end.
  virtual TWaitResult WaitEvent(std::uint64_t deadlineMs) = 0;
  // Asked by a message loop before each idle cycle: may one run now? A real
  // screen always says yes; the headless backend runs only the cycles its
  // driver asked for.
  virtual bool TakeIdleCycle() = 0;
  // Milliseconds of the backend's clock (real, or virtual headless).
  virtual std::uint64_t TickCount() = 0;
  // Runs call on the main thread between events. Safe from any thread.
  virtual void Post(std::function<void()> call) = 0;
  // How the program saves at once what must outlast it (the scores), asking
  // nothing. A backend whose program may vanish before it reads its next event
  // (a web page being hidden or closed, the display connection lost) calls it
  // from inside that platform event, on the main thread.
  virtual void SetUrgentSave(std::function<void()> save) { (void)save; }
};
