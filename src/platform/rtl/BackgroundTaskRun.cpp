// One run of the task's work, the same wherever it runs: a failure goes to
// the task's failure handler, never further.
#include "BackgroundTask.h"

bool TBackgroundTask::RunOnce() {
  try {
    Work();
    return true;
  } catch (const std::exception& error) {
    Failed(error);
    return false;
  }
}
