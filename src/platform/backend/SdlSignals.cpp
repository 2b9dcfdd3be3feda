#include "SdlSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "SysUtils.h"

namespace {

constexpr int kSessionSignals[] = {SIGTERM, SIGHUP, SIGINT};
// Written by the destructor: the watcher stops.
constexpr char kStop = 0;

// The pipe's write end for the handler, which can reach nothing else. Set
// while a TSessionSignals exists.
volatile sig_atomic_t SignalPipe = -1;

void NoteSignal(int signal) {
  const int savedErrno = errno;
  const char number = static_cast<char>(signal);
  if (SignalPipe >= 0) (void)::write(SignalPipe, &number, 1);
  errno = savedErrno;
}

// Sets the handler, unless the signal is ignored; previous gets the action
// from before.
void Catch(int signal, struct sigaction& previous) {
  ::sigaction(signal, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

TSessionSignals::TSessionSignals(std::function<void()> onSignal) : OnSignal(std::move(onSignal)) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw Exception(std::string("cannot watch for signals: ") + std::strerror(errno));
  ReadEnd = ends[0];
  WriteEnd = ends[1];
  // A full pipe never blocks the handler: one waiting byte is enough.
  ::fcntl(WriteEnd, F_SETFL, O_NONBLOCK);
  try {
    Watcher = std::thread([this] { Watch(); });
  } catch (const std::exception& error) {
    ::close(ReadEnd);
    ::close(WriteEnd);
    throw Exception(std::string("cannot watch for signals: ") + error.what());
  }
  SignalPipe = WriteEnd;
  for (std::size_t i = 0; i < Previous.size(); ++i) Catch(kSessionSignals[i], Previous[i]);
}

TSessionSignals::~TSessionSignals() {
  for (std::size_t i = 0; i < Previous.size(); ++i) ::sigaction(kSessionSignals[i], &Previous[i], nullptr);
  SignalPipe = -1;
  // A blocking write: the stop must reach the watcher even behind signals.
  ::fcntl(WriteEnd, F_SETFL, 0);
  (void)::write(WriteEnd, &kStop, 1);
  Watcher.join();
  ::close(ReadEnd);
  ::close(WriteEnd);
}

void TSessionSignals::Watch() {
  for (;;) {
    char number = kStop;
    const ssize_t n = ::read(ReadEnd, &number, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || number == kStop) return;
    if (OnSignal) OnSignal();
  }
}
