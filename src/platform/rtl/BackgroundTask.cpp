/*
 * Runs the work on one thread that sleeps until a poke, runs it once and then pauses. Poke, Loop
 * and Stop share the flags Wanted and Stopping, and a condition variable wakes the thread when
 * they change. Wanted is a flag and not a count, so pokes close together lead to one run.
 */
#include "BackgroundTask.h"

#include <algorithm>

TBackgroundTask::TBackgroundTask(std::function<void()> work, std::function<void(const std::exception&)> failed,
                                 std::chrono::milliseconds interval, std::chrono::milliseconds longestWait)
    : Work(std::move(work)), Failed(std::move(failed)), Interval(interval), LongestWait(longestWait) {
  Thread = std::thread([this] { Loop(); });
}

TBackgroundTask::~TBackgroundTask() { Stop(); }

void TBackgroundTask::Poke() {
  {
    std::lock_guard<std::mutex> guard(Lock);
    Wanted = true;
  }
  Changed.notify_all();
}

void TBackgroundTask::Loop() {
  std::chrono::milliseconds failedWait = Interval;
  std::unique_lock<std::mutex> guard(Lock);
  for (;;) {
    Changed.wait(guard, [this] { return Wanted || Stopping; });
    if (Stopping) return;
    // Cleared before the run, so a poke during the work sets it again and is not lost.
    Wanted = false;
    guard.unlock();
    const bool done = RunOnce();
    guard.lock();
    // The next run waits the interval after a success, a doubling wait after
    // each failure (and is then due without a new poke). Stop cuts it short.
    if (done) {
      failedWait = Interval;
    } else {
      Wanted = true;
      // With an interval of 2 s and a limit of 10 s, failures in a row wait 4, 8, 10, 10 s.
      failedWait = std::min(LongestWait, failedWait * 2);
    }
    const auto pause = done ? Interval : failedWait;
    Changed.wait_until(guard, std::chrono::steady_clock::now() + pause, [this] { return Stopping; });
    if (Stopping) return;
  }
}

void TBackgroundTask::Stop() {
  {
    std::lock_guard<std::mutex> guard(Lock);
    if (!Thread.joinable()) return;
    Stopping = true;
  }
  Changed.notify_all();
  Thread.join();
  if (Wanted) {
    Wanted = false;
    RunOnce();
  }
}
