// Practice mode against the original draw, measured on a model of a child
// learning the facts (LearnerModel.h) at the 100 door: the questions until
// every fact of the grids is fluent, the facts fluent after 200 questions
// (about a week of school practice) and the facts never asked. The questions
// come from the game's quiz itself (PracticeSimulation.cpp). The figures are
// printed as counters (scripts/bench.sh makes the table); nothing is asserted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "PracticeSimulation.h"

namespace {

constexpr int kChildren = 9;
constexpr int kMaxQuestions = 200000;

struct TVariant {
  const char* Name;
  TLearnerParameters Parameters;
};

// The model as written down, then one parameter changed at a time.
std::vector<TVariant> Variants() {
  std::vector<TVariant> variants;
  const TLearnerParameters base;
  const auto add = [&](const char* name, auto change) {
    TLearnerParameters p = base;
    change(p);
    variants.push_back({name, p});
  };
  add("model as stated", [](TLearnerParameters&) {});
  add("forgets twice as fast (retention 15)", [](TLearnerParameters& p) { p.Retention = 15; });
  add("forgets half as fast (retention 60)", [](TLearnerParameters& p) { p.Retention = 60; });
  add("retention grows x3 (not x4)", [](TLearnerParameters& p) { p.Growth = 3; });
  add("learnt after 4 spaced answers (not 3)", [](TLearnerParameters& p) { p.Learnt = 4; });
  add("knows no fact at the start", [](TLearnerParameters& p) { p.KnownAtStart = 0; });
  add("knows half the facts at the start", [](TLearnerParameters& p) { p.KnownAtStart = 0.5; });
  add("works out unknown facts less often (0.3)", [](TLearnerParameters& p) { p.WorkOut = 0.3; });
  add("spacing of 6 questions needed (not 3)", [](TLearnerParameters& p) { p.MinSpacing = 6; });
  add("never forgets", [](TLearnerParameters& p) { p.Retention = 1000000000; p.Growth = 1; });
  return variants;
}

std::string ParametersText(const TLearnerParameters& p) {
  char text[320];
  std::snprintf(text, sizeof text,
                "learnt=%d spacing=%d retention=%dx%d^(s-1) slip=%.2f workout=%.1f+%.1fs time=%.0f+%.0fx%.1f^s ms "
                "known=%.1f",
                p.Learnt, p.MinSpacing, p.Retention, p.Growth, p.Slip, p.WorkOut, p.WorkOutGain, p.FastMs, p.SlowMs,
                p.Quicken, p.KnownAtStart);
  return text;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void RunChildren(benchmark::State& state, bool practice) {
  const TVariant variant = Variants()[static_cast<std::size_t>(state.range(0))];
  std::vector<double> questions, drawable, fluentWeek;
  int neverAsked = 0, reached = 0;
  for (auto _ : state) {
    questions.clear();
    drawable.clear();
    fluentWeek.clear();
    neverAsked = 0;
    reached = 0;
    for (int child = 1; child <= kChildren; ++child) {
      const TSimulation run = Simulate(practice, variant.Parameters, static_cast<std::uint32_t>(child * 7919), kMaxQuestions);
      // A child not there within the questions played counts as the cap.
      questions.push_back(run.QuestionsUntilFluent < 0 ? kMaxQuestions : run.QuestionsUntilFluent);
      drawable.push_back(run.QuestionsUntilDrawableFluent < 0 ? kMaxQuestions : run.QuestionsUntilDrawableFluent);
      fluentWeek.push_back(run.FluentAfter200);
      neverAsked = std::max(neverAsked, run.FactsNeverAsked);
      reached += run.QuestionsUntilFluent >= 0 ? 1 : 0;
    }
  }
  state.counters["questions"] = Median(questions);
  state.counters["questions_drawable"] = Median(drawable);
  state.counters["fluent_week"] = Median(fluentWeek);
  state.counters["never_asked"] = neverAsked;
  state.counters["reached"] = reached;
  state.counters["children"] = kChildren;
  state.counters["cap"] = kMaxQuestions;
  state.SetLabel(std::string(variant.Name) + "; " + ParametersText(variant.Parameters));
}

void BM_PracticeOriginalDraw(benchmark::State& state) { RunChildren(state, false); }
void BM_PracticeMode(benchmark::State& state) { RunChildren(state, true); }

// The figures do not change from run to run: one of each is enough.
BENCHMARK(BM_PracticeOriginalDraw)->DenseRange(0, 9)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PracticeMode)->DenseRange(0, 9)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
