#include <algorithm>
#include <cstdio>
#include <limits>

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "SysUtils.h"

TApplication* Application = nullptr;

TApplication::TApplication(TBackend& backend) : FBackend(backend) {
  if (Application) throw EInvalidOperation("There is an application object already");
  Application = this;
  FBackend.SetUrgentSave([this] {
    if (OnSaveNow) OnSaveNow();
  });
}

TApplication::~TApplication() {
  FBackend.SetUrgentSave({});
  // Last created first; no close handlers run, as when a process ends.
  while (!OwnedForms.empty()) OwnedForms.pop_back();
  Application = nullptr;
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  if (!FMainForm) FMainForm = form.get();
  OwnedForms.push_back(std::move(form));
}

void TApplication::RunOnCreate(TForm* form) {
  if (form->OnCreate) SafeCall(form->OnCreate);
}

// --- Forms ---------------------------------------------------------------------

void TApplication::RegisterForm(TForm* form) { AllForms.push_back(form); }

void TApplication::UnregisterForm(TForm* form) {
  std::erase(AllForms, form);
  std::erase(ZOrder, form);
  std::erase(ModalStack, form);
  if (FMainForm == form) FMainForm = nullptr;
}

TForm* TApplication::FindForm(TBackendWindow window) const {
  for (TForm* form : AllForms)
    if (form->BackendWindow() == window) return form;
  return nullptr;
}

void TApplication::NoteShown(TForm* form) {
  std::erase(ZOrder, form);
  ZOrder.push_back(form);
}

TForm* TApplication::TopVisibleForm() const {
  // While modal forms run, the focus belongs to the innermost one on screen.
  for (auto it = ModalStack.rbegin(); it != ModalStack.rend(); ++it)
    if ((*it)->Showing) return *it;
  for (auto it = ZOrder.rbegin(); it != ZOrder.rend(); ++it)
    if ((*it)->Showing) return *it;
  return nullptr;
}

// --- Timers ----------------------------------------------------------------------

void TApplication::RegisterTimer(TTimer* timer) { Timers.push_back(timer); }
void TApplication::UnregisterTimer(TTimer* timer) { std::erase(Timers, timer); }

std::uint64_t TApplication::NextTimerDeadline() const {
  std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
  for (TTimer* timer : Timers) next = std::min(next, timer->DueTime());
  return next;
}

bool TApplication::FireDueTimer() {
  std::uint64_t now = FBackend.TickCount();
  TTimer* due = nullptr;
  for (TTimer* timer : Timers)
    if (timer->DueTime() <= now && (!due || timer->DueTime() < due->DueTime())) due = timer;
  if (!due) return false;
  due->Fire();
  return true;
}

// --- The guard ---------------------------------------------------------------------

void TApplication::SafeCall(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void TApplication::ShowException(const std::exception& error) {
  try {
    // Running out of memory is the platform's out-of-memory error.
    if (dynamic_cast<const std::bad_alloc*>(&error)) return ShowErrorBox(EOutOfMemory().Message());
    auto* platformError = dynamic_cast<const Exception*>(&error);
    ShowErrorBox(platformError ? platformError->Message() : std::string(error.what()));
  } catch (const std::bad_alloc&) {
    // Not even the error box can be built: what went wrong goes where no
    // memory is needed, and the session ends as when the system ends it,
    // the scores saved first.
    std::fputs("Numbrina: out of memory; the scores are saved and the game ends.\n", stderr);
    EndSession();
  }
}

// --- The message loop -----------------------------------------------------------

bool TApplication::ProcessMessage() {
  TBackendEvent event;
  if (!FBackend.PollEvent(event)) return FireDueTimer();
  if (event.Kind == TEventKind::Posted) {
    if (event.Call) SafeCall(event.Call);
    return true;
  }
  if (event.Kind == TEventKind::EndSession) EndSession();
  TForm* form = FindForm(event.Window);
  if (!form) return true;
  bool input = event.Kind != TEventKind::Activate && event.Kind != TEventKind::Deactivate &&
               event.Kind != TEventKind::Expose && event.Kind != TEventKind::MouseMove;
  TForm* modal = ModalForm();
  if (input && modal && form != modal) {
    // Other windows are disabled while a modal form runs; a click on one
    // brings the modal form forward.
    if (event.Kind == TEventKind::MouseDown && modal->Showing) FBackend.FocusWindow(modal->Window);
    return true;
  }
  SafeCall([&] { form->DispatchEvent(event); });
  return true;
}

void TApplication::UpdateForms() {
  for (TForm* form : std::vector<TForm*>(AllForms))
    if (form->Showing) form->Update();
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
  UpdateForms();
}

void TApplication::Idle() {
  bool done = true;
  if (OnIdle) SafeCall([&] { OnIdle(done); });
  if (done) Wait();
}

void TApplication::EndSession() {
  if (OnSaveNow) OnSaveNow();
  FHalted = true;
  throw EApplicationHalt{};
}

void TApplication::Wait() {
  if (FBackend.WaitEvent(NextTimerDeadline()) == TWaitResult::Halt) {
    FHalted = true;
    throw EApplicationHalt{};
  }
}

void TApplication::HandleMessage() {
  if (FHalted) throw EApplicationHalt{};
  if (ProcessMessage()) return;
  UpdateForms();
  const bool idleHeld = std::any_of(ModalStack.begin(), ModalStack.end(),
                                    [](const TForm* form) { return !form->IdleWhileModal; });
  if (!idleHeld && FBackend.TakeIdleCycle()) {
    Idle();
  } else {
    Wait();
  }
}

void TApplication::Run() {
  try {
    if (FMainForm) SafeCall([this] { FMainForm->Show(); });
    while (!FTerminated) HandleMessage();
  } catch (const EApplicationHalt&) {
    // The run was stopped from outside: leave every window as it is.
  }
}
