#pragma once
// The ends of a session that come as signals rather than window events:
// SIGTERM (logging out, shutting down), SIGHUP (the terminal or session went
// away) and SIGINT (Ctrl+C in the terminal that started the game).
#include <signal.h>

#include <array>
#include <functional>
#include <thread>

// While it exists, each of those signals makes onSignal run on a thread of its
// own instead of ending the process. The handler itself only writes the
// signal's number to a pipe (the one thing a signal handler may safely do);
// the thread reads it and calls onSignal, which may do whatever a thread may
// (post to the main loop). A handler serves once: the second signal of a kind
// ends the process as usual, so that a program that no longer answers can
// still be stopped. A signal the process was started to ignore (nohup, a
// job in the background) stays ignored. Only one may exist at a time. Raises Exception with the
// platform's text when the pipe or the thread cannot be made.
class TSessionSignals {
 public:
  explicit TSessionSignals(std::function<void()> onSignal);
  // The actions from before are back and the thread has ended.
  ~TSessionSignals();
  TSessionSignals(const TSessionSignals&) = delete;
  TSessionSignals& operator=(const TSessionSignals&) = delete;

 private:
  void Watch();

  std::function<void()> OnSignal;
  int ReadEnd = -1, WriteEnd = -1;
  std::thread Watcher;
  std::array<struct sigaction, 3> Previous{};
};
