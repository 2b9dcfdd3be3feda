/*
 * Measures refreshes against one running deadline, which moves on only when a frame shows.
 */
#include "FramePacer.h"

bool TFramePacer::TakeRefresh(double refreshMs) {
  if (!Started || refreshMs - FDeadline > StallMs) {
    Started = true;
    FDeadline = refreshMs + PeriodMs;
    return true;
  }
  if (refreshMs < FDeadline - ToleranceMs) return false;
  FDeadline += PeriodMs;
  return true;
}
