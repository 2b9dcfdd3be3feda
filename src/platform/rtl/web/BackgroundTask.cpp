// The page has no threads: the work runs at once, when asked (the web page
// sends its record from the page itself, so this is not used there).
#include "BackgroundTask.h"

TBackgroundTask::TBackgroundTask(std::function<void()> work, std::function<void(const std::exception&)> failed,
                                 std::chrono::milliseconds interval, std::chrono::milliseconds longestWait)
    : Work(std::move(work)), Failed(std::move(failed)), Interval(interval), LongestWait(longestWait) {}

TBackgroundTask::~TBackgroundTask() = default;

void TBackgroundTask::Poke() { RunOnce(); }

void TBackgroundTask::Stop() {}

void TBackgroundTask::Loop() {}
