#include "MediaNotices.h"

#include <deque>
#include <mutex>
#include <utility>

namespace {

struct TNoticeQueue {
  std::mutex Lock;
  TMainThreadPoster Poster;
  std::deque<TMainThreadTask> Pending;
};

// Never destroyed: the audio thread may still post while static objects are
// torn down at exit.
TNoticeQueue& Queue() {
  static auto* queue = new TNoticeQueue;
  return *queue;
}

}  // namespace

void SetMediaNotifyPoster(TMainThreadPoster poster) {
  auto& q = Queue();
  std::deque<TMainThreadTask> waiting;
  TMainThreadPoster current;
  {
    std::lock_guard lock(q.Lock);
    q.Poster = std::move(poster);
    current = q.Poster;
    if (current) waiting.swap(q.Pending);
  }
  for (auto& notice : waiting) current(std::move(notice));
}

void PostMediaNotice(TMainThreadTask notice) {
  auto& q = Queue();
  TMainThreadPoster poster;
  {
    std::lock_guard lock(q.Lock);
    if (!q.Poster) {
      q.Pending.push_back(std::move(notice));
      return;
    }
    poster = q.Poster;
  }
  // Called outside the lock: the poster has locks of its own.
  poster(std::move(notice));
}

int DeliverPendingNotices() {
  auto& q = Queue();
  std::deque<TMainThreadTask> batch;
  {
    std::lock_guard lock(q.Lock);
    batch.swap(q.Pending);
  }
  for (auto& notice : batch) notice();
  return static_cast<int>(batch.size());
}
