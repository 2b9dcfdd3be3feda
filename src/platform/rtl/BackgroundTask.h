#pragma once
// Work that must not hold up the game (copying a file to a server), done on a
// thread of its own when asked: at most once per interval, and after a
// failure again after a wait that doubles up to a limit, until it succeeds.
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class TBackgroundTask {
 public:
  // work raises on failure; failed is then told (on the task's thread).
  TBackgroundTask(std::function<void()> work, std::function<void(const std::exception&)> failed,
                  std::chrono::milliseconds interval, std::chrono::milliseconds longestWait);
  // Stops the thread after the run going on, if any (see Stop).
  ~TBackgroundTask();
  TBackgroundTask(const TBackgroundTask&) = delete;
  TBackgroundTask& operator=(const TBackgroundTask&) = delete;

  // There is new work: a run follows once the interval since the last one
  // (or the wait after a failure) has passed.
  void Poke();
  // Ends the thread, waiting for a run going on; then, when work was asked
  // for and not done, runs it once more on the caller's thread. Failures go
  // to failed, as on the thread.
  void Stop();

 private:
  void Loop();
  bool RunOnce();

  std::function<void()> Work;
  std::function<void(const std::exception&)> Failed;
  const std::chrono::milliseconds Interval;
  const std::chrono::milliseconds LongestWait;
  std::mutex Lock;
  std::condition_variable Changed;
  bool Wanted = false;
  bool Stopping = false;
  std::thread Thread;
};
