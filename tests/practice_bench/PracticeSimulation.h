#pragma once
// One simulated child (LearnerModel.h) playing the 100 door's quiz, its
// questions made by the game's own quiz: drawn as the original draws them, or
// chosen by practice mode's scheduler.
#include <cstdint>
#include <vector>

#include "LearnerModel.h"

struct TSimulation {
  // Until every fact has been asked and is fluent; -1: not within the
  // questions played.
  int QuestionsUntilFluent = -1;
  int QuestionsUntilDrawableFluent = -1;  // the same for every fact but n : n
  int FluentAfter200 = 0;         // facts fluent after 200 questions
  int FactsNeverAsked = 0;        // facts not asked by then (or by the end)
  int Questions = 0;              // questions played
};

// One child (seed) at the 100 door for at most maxQuestions questions, or
// until every fact has been asked and is fluent. answers, when given, gets
// every question and its answer in order.
TSimulation Simulate(bool practice, const TLearnerParameters& parameters, std::uint32_t seed, int maxQuestions,
                     std::vector<TPracticeAnswer>* answers = nullptr);
