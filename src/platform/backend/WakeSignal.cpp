/*
 * Keeps the flag in a non-blocking eventfd counter, which Raise adds to and Lower empties.
 */
#include "WakeSignal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "SysUtils.h"

TWakeSignal::TWakeSignal() : Counter(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (Counter < 0) throw Exception(std::string("Cannot create the wake-up signal: ") + std::strerror(errno));
}

TWakeSignal::~TWakeSignal() { close(Counter); }

void TWakeSignal::Raise() {
  const std::uint64_t one = 1;
  // Only a counter at its limit refuses, and that one is raised already.
  while (write(Counter, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void TWakeSignal::Lower() {
  std::uint64_t count = 0;
  // One read takes the whole count, so three raises need one Lower; at zero it fails with EAGAIN,
  // ending the loop.
  while (read(Counter, &count, sizeof count) < 0 && errno == EINTR) {
  }
}
