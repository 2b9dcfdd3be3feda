#pragma once
// Delivery of media completion notices on the main thread.
//
// The mixer reports the end of a piece on its audio thread. A notice is never
// handled there: it is handed to the poster, a thread-safe "run this on the
// main loop" function that the application object provides, so notices arrive
// between other messages, like the window message they stand for. Until a
// poster is set, notices wait in a queue that DeliverPendingNotices() empties.
#include <functional>

using TMainThreadTask = std::function<void()>;
using TMainThreadPoster = std::function<void(TMainThreadTask)>;

// Sets (or, with an empty function, removes) the poster used by every media
// player. Notices already queued are handed to the new poster.
void SetMediaNotifyPoster(TMainThreadPoster poster);

// Hands one notice to the poster, or queues it. Callable from any thread.
void PostMediaNotice(TMainThreadTask notice);

// Runs the queued notices in the order they were posted, on the calling
// thread, and returns how many ran. Notices posted while it runs wait for the
// next call. Without a poster this is how notices get delivered.
int DeliverPendingNotices();
