#pragma once
// One answer the quiz has just scored into the current player's record: what
// was asked, what was typed, and how long the child took. Handed to the quiz's
// host after the roster has been updated.
#include <cstdint>
#include <string>

#include "UPracticeScheduler.h"

struct TScoredAnswer {
  std::uint16_t Range = 0;       // 10, 100, 1000 or 10000
  bool IsDivision = false;       // First : Second, else First x Second
  std::uint16_t First = 0;
  std::uint16_t Second = 0;
  std::int32_t Expected = 0;
  std::string Typed;             // the digits as typed (one to four)
  bool Right = false;
  bool Column = false;           // laid out as a column sum, else on one line
  std::uint32_t Milliseconds = 0;  // up to Enter, from the question's first frame...
  bool TimedFromReady = false;     // ...or, when set, from its standing complete
  bool Practice = false;           // chosen by practice mode
};

// What practice mode learns from a scored answer.
inline TPracticeAnswer PracticeAnswerOf(const TScoredAnswer& answer) {
  return {answer.IsDivision, answer.First, answer.Second, answer.Right, answer.Milliseconds};
}
