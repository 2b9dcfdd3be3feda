#pragma once
// Windows as pixel buffers on a 1280 x 1024 desktop, with no display. Input is
// fed by the caller, the clock is virtual and moves only when told. Nothing
// ever waits in real time.
//
// The scripted driver and tests drive a program through the input source:
// whenever a message loop has nothing pending (and idle processing is done, or
// no idle cycles were asked for) it calls WaitEvent, which calls the input
// source. The source pushes events, moves the clock, asks for idle cycles,
// takes screenshots ... and returns true; or it returns false when the script
// has ended: every message loop then unwinds and the program stops without
// closing its windows.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Backend.h"
#include "PostedCalls.h"

class THeadlessBackend : public TBackend {
 public:
  static constexpr int DesktopWidth = 1280;
  static constexpr int DesktopHeight = 1024;

  // The state of one window, for tests and the driver.
  struct TWindowState {
    TWindowOptions Options;
    bool Visible = false;
    int X = 0, Y = 0;        // client area's screen position
    TCursorShape Cursor = TCursorShape::Arrow;
    int PresentCount = 0;
    int PacedPresentCount = 0;
    int UnchangedFrameCount = 0;  // paced frames that presented nothing new
    // The client pixels presented last.
    const TPixelImage& Presented() const { return Kept ? *Kept : Copy; }

   private:
    friend class THeadlessBackend;
    TPixelImage Copy;              // presented by Present
    const TPixelImage* Kept = nullptr;  // presented by PresentKept: its owner's pixels
  };

  // Asked when a loop has nothing to do. Return false to end the run.
  using TInputSource = std::function<bool(THeadlessBackend&)>;

  THeadlessBackend();
  ~THeadlessBackend() override;

  // --- Feeding the program ---------------------------------------------------
  void SetInputSource(TInputSource source);
  // Events go to the window that has the focus (FocusedWindow()) unless one is
  // named. Keys: VK codes; characters: Windows-1252.
  void PushKeyDown(std::uint16_t key, TShiftState shift = {}, TBackendWindow window = 0);
  void PushKeyUp(std::uint16_t key, TShiftState shift = {}, TBackendWindow window = 0);
  void PushChar(char ch, TBackendWindow window = 0);
  // A whole key stroke as a keyboard makes it: key down, the typed character
  // when the key has one (digits, letters, space, Enter 13, Backspace 8), key up.
  void PushKeyStroke(std::uint16_t key, TShiftState shift = {}, TBackendWindow window = 0);
  // A key stroke for the window handled before every event already pending:
  // the answer to a box that has just appeared, given before anything else
  // happens.
  void PushKeyStrokeFirst(std::uint16_t key, TBackendWindow window);
  void PushClick(TBackendWindow window, int x, int y);  // left button down and up
  void PushClose(TBackendWindow window);
  // Moves the focus as a window manager would: Deactivate for the old window,
  // Activate for the new one (0: no window focused).
  void Activate(TBackendWindow window);
  void PushEvent(TBackendEvent event);
  // Lets the message loop run n idle cycles before it asks for input again.
  // A cycle whose idle hook says it is done ends the rest early.
  void AllowIdleCycles(int n);
  int IdleCyclesLeft() const { return IdleBudget; }
  // Moves the virtual clock forward; timers that fall due fire when the loop
  // looks next.
  void AdvanceClock(std::uint64_t ms);

  // --- Looking at it -------------------------------------------------------
  TBackendWindow FocusedWindow() const { return Focused; }
  // Every window, by id (destroyed ones are gone).
  const std::map<TBackendWindow, TWindowState>& Windows() const { return WindowList; }
  const TWindowState* Window(TBackendWindow window) const;
  // Writes the client pixels presented last as a PNG. Raises Exception for an
  // unknown window and the file error when the file cannot be written.
  void SaveScreenshot(TBackendWindow window, const std::string& fileName) const;
  bool HasPendingEvents() const;

  // --- TBackend ----------------------------------------------------------------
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
  void PresentKept(TBackendWindow window, const TPixelImage& client, bool paced) override;
  void PresentUnchanged(TBackendWindow window) override;
  TPoint DesktopSize() override;
  bool PollEvent(TBackendEvent& event) override;
  TWaitResult WaitEvent(std::uint64_t deadlineMs) override;
  bool TakeIdleCycle() override;
  std::uint64_t TickCount() override { return Clock; }
  void Post(std::function<void()> call) override;

 private:
  TWindowState& State(TBackendWindow window);
  TBackendWindow Target(TBackendWindow window) const;
  void PushKey(TEventKind kind, std::uint16_t key, TShiftState shift, TBackendWindow window);

  std::map<TBackendWindow, TWindowState> WindowList;
  TBackendWindow NextWindow = 1;
  TBackendWindow Focused = 0;
  std::deque<TBackendEvent> Events;
  TPostedCalls PostedCalls;  // Post() may come from another thread
  TInputSource InputSource;
  bool Halted = false;
  int IdleBudget = 0;
  std::uint64_t Clock = 0;
};
