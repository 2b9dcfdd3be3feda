#pragma once
// Calls handed to the main loop from any thread, waiting to run there in order.
#include <deque>
#include <functional>
#include <mutex>

#include "Backend.h"

class TPostedCalls {
 public:
  void Push(std::function<void()> call) {
    std::lock_guard lock(Lock);
    Calls.push_back(std::move(call));
  }
  bool Empty() const {
    std::lock_guard lock(Lock);
    return Calls.empty();
  }
  // Takes the oldest call as a posted event; false when none waits.
  bool TakeEvent(TBackendEvent& event) {
    std::lock_guard lock(Lock);
    if (Calls.empty()) return false;
    event = TBackendEvent();
    event.Kind = TEventKind::Posted;
    event.Call = std::move(Calls.front());
    Calls.pop_front();
    return true;
  }

 private:
  mutable std::mutex Lock;
  std::deque<std::function<void()>> Calls;
};
