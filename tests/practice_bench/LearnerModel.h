#pragma once
// A model of a child learning the times-table facts, for measuring how fast a
// way of choosing questions brings every fact to fluency (docs/practice.md).
//
// Each fact has a strength: the number of right answers given to it on
// occasions spaced apart. A right answer raises it by one when it comes at
// least MinSpacing questions after the last raise (or is the first); a wrong
// one leaves it. A fact is learnt at strength Learnt and above. Unseen for
// longer than its retention, a fact loses a step of strength per retention
// interval: Retention x Growth^(s-1) questions at strength s, so that well
// practised facts are kept long. Answers: a learnt fact is right but for a
// slip (Slip); an unlearnt one is worked out (counting on) right with
// probability WorkOut + WorkOutGain x strength. The time of an answer is
// (FastMs + SlowMs x Quicken^strength), times a factor between 0.8 and 1.2;
// a fact is fluent when learnt and its time without that factor is within
// 3 s. Questions beyond the tables are answered in OtherMs, right at
// OtherRight; they teach nothing.
#include <cstdint>
#include <random>
#include <vector>

#include "UPracticeScheduler.h"

struct TLearnerParameters {
  int Learnt = 3;
  int MinSpacing = 3;
  int Retention = 30;
  int Growth = 4;
  double Slip = 0.03;
  double WorkOut = 0.5;
  double WorkOutGain = 0.1;
  double FastMs = 1200;
  double SlowMs = 7000;
  double Quicken = 0.5;
  double KnownAtStart = 0.2;  // share of facts learnt (at strength Learnt + 1) before the first question
  double OtherMs = 8000;
  double OtherRight = 0.7;
};

class TLearner {
 public:
  // The facts are those of the 100 door; seed makes the child.
  TLearner(const TLearnerParameters& parameters, std::uint32_t seed);

  // The child's answer to a question (its fact, or none beyond the tables)
  // at question number now.
  TPracticeAnswer Answer(bool isDivision, std::int32_t first, std::int32_t second, int now);
  // How many facts are fluent at question number now; without the divisions
  // n : n, which the original draw never asks (its divisor is always below
  // the dividend).
  int FluentCount(int now) const;
  int FluentDrawableCount(int now) const;
  int FactCount() const { return static_cast<int>(Facts.size()); }
  int DrawableCount() const { return FactCount() - 10; }

 private:
  struct TFact {
    int Strength = 0;
    int LastSeen = 0;
    int LastRaise = -1000000;
    bool Drawable = true;
  };
  int StrengthAt(const TFact& fact, int now) const;
  bool Fluent(const TFact& fact, int now) const;
  double Milliseconds(int strength) const;
  int IndexOf(const TPracticeFact& fact) const;

  TLearnerParameters P;
  std::mt19937 Random;
  std::vector<TFact> Facts;  // by A, B, division: (div * 10 + A - 1) * 10 + B - 1, -1 for none
  std::vector<int> Index;
};
