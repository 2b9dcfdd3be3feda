#pragma once
// A flag that any thread raises to wake the main thread out of a wait on
// files (poll), without going through the display connection: raising it is
// a write to a kernel counter, safe from any thread at any moment, however
// the windows come and go meanwhile.
class TWakeSignal {
 public:
  // Raises Exception with the system's text when no counter can be made.
  TWakeSignal();
  ~TWakeSignal();
  TWakeSignal(const TWakeSignal&) = delete;
  TWakeSignal& operator=(const TWakeSignal&) = delete;

  // Any thread: wakes the waiter (now, or at its next wait).
  void Raise();
  // Main thread: lowers the flag before looking at what woke it.
  void Lower();
  // The file that becomes readable while the flag is raised.
  int Fd() const { return Counter; }

 private:
  int Counter = -1;
};
