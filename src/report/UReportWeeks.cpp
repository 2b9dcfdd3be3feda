/*
 * Replays each child's answers in order and takes stock of the facts at each week's end.
 * WeeklyProgress lays out the weeks, feeds the answers to one TFactReplay per child and adds the
 * results up, so several timelines give class totals. Answers before the first week shape the
 * facts' states without being counted in a week.
 */
#include "UReportWeeks.h"

#include <algorithm>
#include <bitset>

namespace {

constexpr std::size_t kFacts = 2 * kGridSize * kGridSize;

// One child's facts as its answers are replayed in date order.
class TFactReplay {
 public:
  void Add(const TTimedAnswer& answer) {
    // A negative cell lies outside the grids. The answer changes no fact, yet WeeklyProgress still
    // counts it among the week's answers.
    if (answer.Cell < 0) return;
    // Division facts follow the multiplication facts: with a grid of 10, cell 67 is fact 67 or
    // 167.
    const std::size_t fact = static_cast<std::size_t>(answer.IsDivision) * kGridSize * kGridSize +
                             static_cast<std::size_t>(answer.Cell);
    Facts[fact].Add({answer.Utc, answer.Right, answer.Milliseconds});
  }
  // Counts the facts' states into the week and marks the fluent ones.
  void CountInto(TWeekTally& week) {
    for (std::size_t fact = 0; fact < kFacts; ++fact) {
      const TFactState state = StateOf(Facts[fact]);
      const bool fluent = state == TFactState::Fluent;
      week.Known += state == TFactState::Known || fluent;
      week.Fluent += fluent;
      // Compares with the previous week's end, so a fact that was lost and regained counts as new
      // again.
      week.NewFluent += fluent && !FluentBefore[fact];
      FluentBefore[fact] = fluent;
    }
  }
  // Marks the fluent facts as they stand, before the first week shown.
  void MarkFluent() {
    for (std::size_t fact = 0; fact < kFacts; ++fact) FluentBefore[fact] = StateOf(Facts[fact]) == TFactState::Fluent;
  }

 private:
  std::array<TFactTally, kFacts> Facts{};
  std::bitset<kFacts> FluentBefore;
};

}  // namespace

std::int32_t WeekStart(std::int32_t day) {
  // 1970-01-01 was a Thursday: day 4 a Monday.
  const std::int32_t sinceMonday = ((day - 4) % 7 + 7) % 7;
  return day - sinceMonday;
}

std::vector<TWeekTally> WeeklyProgress(const std::vector<const std::vector<TTimedAnswer>*>& timelines,
                                       std::int32_t firstDay, std::int32_t lastDay) {
  std::vector<TWeekTally> weeks;
  const std::int32_t lastMonday = WeekStart(lastDay);
  for (std::int32_t k = kWeeksShown - 1; k >= 0; --k) {
    const std::int32_t monday = lastMonday - 7 * k;
    // Skips weeks that end before the period; a week it cuts into is kept with its full Monday.
    if (monday + 6 < firstDay) continue;
    TWeekTally week;
    week.FirstDay = monday;
    week.LastDay = std::min(monday + 6, lastDay);
    weeks.push_back(week);
  }
  if (weeks.empty()) return weeks;
  std::vector<std::vector<std::uint32_t>> times(weeks.size());
  for (const std::vector<TTimedAnswer>* timeline : timelines) {
    TFactReplay replay;
    auto answer = timeline->begin();
    for (; answer != timeline->end() && answer->LocalDay < weeks.front().FirstDay; ++answer) replay.Add(*answer);
    // Without this, facts already fluent would all count as new in the first week.
    replay.MarkFluent();
    for (std::size_t w = 0; w < weeks.size(); ++w) {
      for (; answer != timeline->end() && answer->LocalDay <= weeks[w].LastDay; ++answer) {
        replay.Add(*answer);
        // An answer can stand later in the timeline and yet bear an earlier day; it still updates
        // its fact but is not counted in this week.
        if (answer->LocalDay < weeks[w].FirstDay) continue;
        ++weeks[w].Answers;
        weeks[w].Right += answer->Right;
        times[w].push_back(answer->Milliseconds);
      }
      // Runs for weeks without answers too, as the known facts carry over.
      replay.CountInto(weeks[w]);
    }
  }
  // The times of all timelines are pooled, so this is the median answer, not a median of the
  // children's medians.
  for (std::size_t w = 0; w < weeks.size(); ++w) weeks[w].MedianMilliseconds = MedianOf(times[w]);
  return weeks;
}
