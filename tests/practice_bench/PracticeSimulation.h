#pragma once
// One simulated child (LearnerModel.h) playing the 100 door's quiz, its
// questions made by the game's own quiz: drawn as the original draws them, or
// chosen by practice mode's scheduler.
#include <cstdint>

#include "LearnerModel.h"

struct TSimulation {
  int QuestionsUntilFluent = -1;  // until every fact is fluent; -1: not within the questions played
  int QuestionsUntilDrawableFluent = -1;  // until every fact but n : n is fluent
  int FluentAfter200 = 0;         // facts fluent after 200 questions
  int FactsNeverAsked = 0;        // facts not asked by then (or by the end)
  int Questions = 0;              // questions played
};

TSimulation Simulate(bool practice, const TLearnerParameters& parameters, std::uint32_t seed, int maxQuestions);
