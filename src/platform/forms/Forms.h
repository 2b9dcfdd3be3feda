#pragma once
// Windows and the application object: the message loop, the idle hook, modal
// showing, timers, and the default error box for errors that leave a handler.
//
// A window of the game is a class derived from TForm whose constructor sets the
// form up (size, border, colour, controls) and wires its handlers:
//
//   class TWaitF : public TForm {
//    public:
//     TWaitF() {
//       SetBorderStyle(bsNone);
//       SetClientSize(294, 98);
//       SetPosition(poScreenCenter);
//       OnCreate = [this] { FormCreate(); };
//       OnShow = [this] { FormShow(); };
//       Timer1.OnTimer = [this] { Timer1Timer(); };
//     }
//     TLabel Label1{this};
//     TTimer Timer1{this};
//     ...
//   };
//
// and the program starts like this:
//
//   THeadlessBackend backend;          // or: auto backend = CreateSdlBackend();
//   TApplication app(backend);         // sets the global Application
//   Application->Initialize();
//   Application->CreateForm(MainF);    // the first form is the main form
//   Application->CreateForm(LoginF);
//   Application->Run();                // shows the main form; returns at the end
//
// Every place where the framework calls a handler (form and control events,
// timers, the idle hook, key handlers, painting, posted calls) goes through
// Application->SafeCall: an exception (rtl Exception or any std::exception)
// that leaves the handler is shown in the error box with its message, the
// rest of the handler does not run, and the program goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "Controls.h"
#include "Graphics.h"
#include "Types.h"

class TApplication;
class TMessageForm;
class TTimer;

enum TBorderStyle {
  bsNone,    // no frame and no title bar: the outer rectangle is the client area
  bsDialog,  // title bar and close button, no resizing: a frame of 4 pixels
             // left, right and bottom and 24 pixels on top
};
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition {
  poDesigned,      // stays where Left and Top put it
  poScreenCenter,  // the outer rectangle centred on the desktop at each Show
};
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

class TForm : public TWindowHandle {
 public:
  // Needs the Application to exist. The form starts hidden, framed
  // (bsDialog), 320 x 240 client pixels, button-face colour.
  TForm();
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // --- Settings -------------------------------------------------------------
  void SetClientSize(int width, int height);
  void SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
  void SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
  int ClientWidth() const { return Pixels.Width; }
  int ClientHeight() const { return Pixels.Height; }
  void SetBorderStyle(TBorderStyle style);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetFormStyle(TFormStyle style);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetPosition(TPosition position) { FPosition = position; }
  TPosition Position() const { return FPosition; }
  void SetColor(TColor color);
  TColor Color() const { return FColor; }
  // The title (Windows-1252).
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return FCaption; }
  // The pointer over the form (crNone hides it).
  void SetCursor(TCursor cursor);
  TCursor Cursor() const { return FCursor; }
  // A figure of the form's picture steered by the arrow keys stands at target
  // (client coordinates; empty for none): a touch screen steers it by touch
  // (see TBackend::SetTouchSteering).
  void SetTouchSteering(const TRect& target);
  // Key preview: the form's key handlers run before the focused control's.
  bool KeyPreview = false;

  // --- Geometry: outer rectangle on the screen ---------------------------
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const;
  int Height() const;
  void SetLeft(int left) { SetBounds(left, FTop); }
  void SetTop(int top) { SetBounds(FLeft, top); }
  void SetBounds(int left, int top);
  // Size of the frame around the client area (0 when borderless).
  int FrameLeft() const;
  int FrameTop() const;

  // --- Showing ------------------------------------------------------------
  bool Visible() const { return FVisible; }
  // Shows the form (centred first with poScreenCenter), runs OnShow, puts the
  // window on the screen painted, and activates it. On an already visible
  // form it only activates it.
  void Show();
  void Hide();
  // Shows the form and runs a nested message loop until it is closed (Close,
  // the system close command), hidden, or ModalResult is set, or the
  // application terminates (then without OnClose). Other forms get no input
  // meanwhile. Returns ModalResult (mrCancel after Close).
  TModalResult ShowModal();
  // Asks OnClose (action caHide; a handler sets caNone to refuse). Unless
  // refused the form is hidden; closing the main form terminates the
  // application (the form stays as it is). An error raised by OnClose leaves
  // Close at once: the form stays open. A form shown modally only sets
  // ModalResult: its loop runs OnClose once the current handler has
  // returned, then hides it and ShowModal returns.
  void Close();
  TModalResult ModalResult = mrNone;
  // While this form runs modally, does the application's idle hook run? The
  // error box says no.
  bool IdleWhileModal = true;
  // True between the form's activation and deactivation.
  bool Active() const { return FActive; }

  // --- Focus ------------------------------------------------------------------
  TControl* ActiveControl() const { return FActiveControl; }
  // Gives the control the keyboard focus within this form.
  void SetActiveControl(TControl* control);

  // --- Painting ---------------------------------------------------------------
  // Repaint background and controls before the next presentation.
  void Invalidate();
  // Repaint now and present.
  void Repaint();
  // A canvas on the client pixels, for drawing on the window directly; what
  // it draws is presented with the form and stays until the next repaint.
  TCanvas& Canvas();
  // The window (for the display layer).
  HWND Handle() { return this; }
  TBackendWindow BackendWindow() const { return Window; }

  // --- Events -----------------------------------------------------------------
  // Handlers are called through the application's guard (an error shows the
  // error box and the program goes on), except OnClose, whose error leaves
  // Close at once so that the form stays open.
  std::function<void()> OnCreate;  // run by TApplication::CreateForm
  std::function<void()> OnShow;    // before the window appears
  std::function<void()> OnHide;
  std::function<void()> OnActivate;
  std::function<void()> OnDeactivate;
  std::function<void(TCloseAction& action)> OnClose;
  std::function<void(std::uint16_t& key, TShiftState shift)> OnKeyDown;
  std::function<void(std::uint16_t& key, TShiftState shift)> OnKeyUp;
  std::function<void(char& key)> OnKeyPress;
  // After the background and the controls have been painted.
  std::function<void()> OnPaint;

  // --- TWindowHandle (the display layer) ------------------------------------
  TPoint ClientOrigin() const override;
  TPixelImage& ClientPixels() override;
  TPixelImage& ClientPixelsToOverwrite(const TRect& area) override;
  std::vector<TRect> CoveredClientRects() const override;
  // A display copy changed the client pixels: present them (paced), and from
  // now on paint the background only when the form is shown or exposed.
  void ClientPixelsChanged() override;

  // --- Used by the framework ------------------------------------------------
  void DispatchEvent(const TBackendEvent& event);
  void AddControl(TControl* control);
  void RemoveControl(TControl* control);
  // Paints what is invalid and presents changed pixels.
  void Update();
  // A frame of the display layer equal to the one it presented last: takes
  // that frame's turn in the backend's rhythm of frames, presents nothing.
  void PresentSameFrame();
  // How many times the form has painted its background or controls into its
  // client pixels: a display layer that draws the client area learns from a
  // change that its last frame was painted over.
  std::uint32_t PaintCount() const { return Paints; }
  void SetActive(bool active);

 private:
  friend class TApplication;
  void ApplyWindowOptions();
  void CenterOnDesktop();
  void PaintAll(bool background);
  void Present();
  // Presents a frame drawn by the display layer without copying it: the
  // frame's memory becomes Shown, lent to the backend until the next
  // presentation, and Pixels take Shown's older memory, behind until
  // CatchUp brings back the current frame (or the part of it that the next
  // copy will not overwrite).
  void PresentFrame();
  void CatchUp();
  void CatchUpOutside(const TRect& area);
  void TakeFromShown(const TRect& rect);
  void HandleKeyDown(std::uint16_t key, TShiftState shift);
  void HandleKeyUp(std::uint16_t key, TShiftState shift);
  void HandleKeyPress(char key);
  void HandleMouse(const TBackendEvent& event);
  TControl* ControlAt(int x, int y) const;
  void UpdateCursor(int x, int y);
  void FocusNext(bool forward);
  void CloseModal();
  bool IsModal() const;

  TBackendWindow Window = 0;
  TPixelImage Pixels;
  TPixelImage Shown;
  bool PixelsBehind = false;
  TDeviceContext CanvasDc;
  TCanvas FCanvas;
  std::vector<TControl*> Controls;
  TControl* FActiveControl = nullptr;
  TControl* MouseCapture = nullptr;
  TControl* Hovered = nullptr;
  TControl* Entered = nullptr;       // the control that was told it has the focus
  TBorderStyle FBorderStyle = bsDialog;
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDesigned;
  TColor FColor = clBtnFace;
  TCursor FCursor = crDefault;
  TCursorShape ShownCursor = TCursorShape::Arrow;
  std::string FCaption;
  int FLeft = 0, FTop = 0;
  bool FVisible = false;
  bool Showing = false;              // its window is on the screen
  bool FActive = false;
  bool NeedsPaint = true;            // controls (and maybe background) to repaint
  bool NeedsBackground = true;       // background to repaint as well
  bool NeedsPresent = false;
  bool DrawnDirectly = false;        // the display layer draws the client area
  int ModalLevel = 0;
  std::uint32_t Paints = 0;
};

// Thrown through every message loop when the backend says the run is over
// (the driver's script ended). It is no std::exception, so the handler guard
// lets it pass; never catch (...) without rethrowing it.
struct EApplicationHalt {};

class TApplication {
 public:
  // Becomes the global Application; the backend must outlive it.
  explicit TApplication(TBackend& backend);
  // Frees the forms made by CreateForm, last first, without closing them
  // (no close handlers run), and clears the global Application. The
  // program's pointers to those forms are left as they are.
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Initialize() {}
  // Creates a form of class T, stores it in reference, then runs its OnCreate.
  // The first form created is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>();
    reference = form.get();
    TForm* created = form.get();
    AdoptForm(std::move(form));
    RunOnCreate(created);
  }
  // Shows the main form and runs the message loop until Terminate (or the
  // closing of the main form). Returns normally when the backend halts the
  // run as well.
  void Run();
  // Handles every pending message (and due timer), then returns. Runs no
  // idle cycle and never waits.
  void ProcessMessages();
  // One turn of the loop: one message, or else one idle cycle, or else wait.
  void HandleMessage();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  // True once the backend has halted the run.
  bool Halted() const { return FHalted; }

  TForm* MainForm() const { return FMainForm; }
  TBackend& Backend() const { return FBackend; }
  // The title of the error box.
  std::string Title = "Numbrina";

  // Called whenever no message is pending; called again at once while it
  // leaves done false, otherwise the loop sleeps until the next event or timer.
  std::function<void(bool& done)> OnIdle;

  // Called as each message box (Dialogs.h) is about to appear, before its
  // modal loop runs: the scripted driver and tests see the boxes through it
  // and may queue keys for them.
  std::function<void(TMessageForm& box)> OnMessageBox;

  // Saves what must outlast the program (the scores), asking nothing and
  // raising nothing (a failure is the program's to report); set by the program. Run when the backend says the program may vanish (see
  // TBackend::SetUrgentSave) and before the session ends.
  std::function<void()> OnSaveNow;
  // The session is ending (TEventKind::EndSession): OnSaveNow runs, then every
  // message loop unwinds as when the backend halts the run.
  void EndSession();

  // Runs a handler; an exception leaving it is shown by ShowException and
  // the program goes on.
  void SafeCall(const std::function<void()>& handler);
  // The default error box (ShowErrorBox): the exception's message text. When
  // memory runs out while the box is built, the text goes to the standard
  // error and the session ends (EndSession: the scores saved, asking nothing).
  void ShowException(const std::exception& error);
  // Runs call on the main loop; safe from any thread (the media player's
  // completion notices).
  void Post(std::function<void()> call) { FBackend.Post(std::move(call)); }

  // --- Used by forms and timers -------------------------------------------
  void RegisterForm(TForm* form);
  void UnregisterForm(TForm* form);
  const std::vector<TForm*>& Forms() const { return AllForms; }
  TForm* FindForm(TBackendWindow window) const;
  void RegisterTimer(TTimer* timer);
  void UnregisterTimer(TTimer* timer);
  // The form that gets input while modal forms run (nullptr: every form).
  TForm* ModalForm() const { return ModalStack.empty() ? nullptr : ModalStack.back(); }
  void PushModal(TForm* form) { ModalStack.push_back(form); }
  void PopModal() { ModalStack.pop_back(); }
  const std::vector<TForm*>& ModalForms() const { return ModalStack; }
  // The form shown or activated last that is still on the screen (the focus
  // goes back to it when the active form hides).
  TForm* TopVisibleForm() const;
  void NoteShown(TForm* form);

 private:
  void AdoptForm(std::unique_ptr<TForm> form);
  void RunOnCreate(TForm* form);
  bool ProcessMessage();
  bool FireDueTimer();
  void Idle();
  void UpdateForms();
  std::uint64_t NextTimerDeadline() const;
  void Wait();

  TBackend& FBackend;
  std::vector<std::unique_ptr<TForm>> OwnedForms;
  std::vector<TForm*> AllForms;
  std::vector<TForm*> ZOrder;  // last shown or activated last
  std::vector<TTimer*> Timers;
  std::vector<TForm*> ModalStack;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FHalted = false;
};

// The application object of the running program.
extern TApplication* Application;
