#include "UReportData.h"

#include <algorithm>
#include <unordered_map>

#include "SysUtils.h"
#include "UTimeStamp.h"

TPeriod PeriodBetween(const std::string& from, const std::string& to) {
  TPeriod period;
  std::int32_t day = 0;
  if (ParseDay(from, day)) period.First = day;
  if (ParseDay(to, day)) period.Last = day;
  return period;
}

std::uint32_t MedianOf(std::vector<std::uint32_t>& values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  std::uint32_t median = *middle;
  if (values.size() % 2 == 0) {
    const std::uint32_t below = *std::max_element(values.begin(), middle);
    median = static_cast<std::uint32_t>((static_cast<std::uint64_t>(below) + median) / 2);
  }
  return median;
}

namespace {

int RangeIndex(std::int32_t range) {
  for (std::size_t i = 0; i < kRanges.size(); ++i)
    if (kRanges[i] == range) return static_cast<int>(i);
  return -1;
}

bool InGrid(std::int32_t value) { return value >= 1 && value <= kGridSize; }

// The grid cell of an answer's fact, or -1 when it lies outside the grids.
int GridCell(const TAnswerRecord& answer) {
  const std::int32_t row = answer.IsDivision ? answer.Second : answer.First;
  const std::int32_t column = answer.IsDivision ? answer.Expected : answer.Second;
  if (!InGrid(row) || !InGrid(column)) return -1;
  return (row - 1) * kGridSize + (column - 1);
}

// One child's figures while the records are read.
struct TGathering {
  TChildReport Report;
  std::int64_t LatestUtc = INT64_MIN;
  std::vector<std::uint32_t> Times;
  std::array<std::vector<std::uint32_t>, kRanges.size()> RangeTimes;
  std::array<std::array<std::vector<std::uint32_t>, kGridSize * kGridSize>, 2> FactTimes;
  std::unordered_map<std::uint64_t, TMissedFact> Missed;
  std::map<std::int32_t, TDayTally>::iterator LastDay = Report.Days.end();  // of the last answer

  void Add(const TAnswerRecord& answer, const TTimeStamp& stamp);
  TChildReport Finish();
};

void TGathering::Add(const TAnswerRecord& answer, const TTimeStamp& stamp) {
  TChildReport& r = Report;
  if (stamp.UtcSeconds >= LatestUtc) {
    LatestUtc = stamp.UtcSeconds;
    r.Name = answer.Name;
  }
  ++r.Answers;
  r.Right += answer.Right;
  r.FrameTimed += !answer.TimedFromReady;
  r.LastDay = std::max(r.LastDay, stamp.LocalDay);
  Times.push_back(answer.Milliseconds);
  if (LastDay == r.Days.end() || LastDay->first != stamp.LocalDay) LastDay = r.Days.try_emplace(stamp.LocalDay).first;
  TDayTally& day = LastDay->second;
  ++day.Answers;
  day.Right += answer.Right;
  if (const int range = RangeIndex(answer.Range); range >= 0) {
    ++r.Ranges[range].Answers;
    r.Ranges[range].Right += answer.Right;
    RangeTimes[range].push_back(answer.Milliseconds);
  }
  const int cell = GridCell(answer);
  if (cell >= 0) {
    r.Grids[answer.IsDivision][cell].Add({stamp.UtcSeconds, answer.Right, answer.Milliseconds});
    FactTimes[answer.IsDivision][cell].push_back(answer.Milliseconds);
  }
  r.Timeline.push_back({stamp.UtcSeconds, stamp.LocalDay, answer.Milliseconds, static_cast<std::int16_t>(cell),
                        answer.IsDivision, answer.Right});
  if (!answer.Right) {
    const std::uint64_t key = (static_cast<std::uint64_t>(answer.IsDivision) << 63) |
                              (static_cast<std::uint64_t>(static_cast<std::uint32_t>(answer.First)) << 31) |
                              static_cast<std::uint32_t>(answer.Second);
    TMissedFact& missed = Missed[key];
    missed.IsDivision = answer.IsDivision;
    missed.First = answer.First;
    missed.Second = answer.Second;
    missed.Expected = answer.Expected;
    ++missed.Wrong;
    ++missed.Typed[answer.Typed];
  }
}

TChildReport TGathering::Finish() {
  Report.MedianMilliseconds = MedianOf(Times);
  for (std::size_t i = 0; i < kRanges.size(); ++i) Report.Ranges[i].MedianMilliseconds = MedianOf(RangeTimes[i]);
  for (std::size_t grid = 0; grid < 2; ++grid)
    for (std::size_t cell = 0; cell < FactTimes[grid].size(); ++cell)
      Report.Grids[grid][cell].MedianMilliseconds = MedianOf(FactTimes[grid][cell]);
  std::stable_sort(Report.Timeline.begin(), Report.Timeline.end(),
                   [](const TTimedAnswer& a, const TTimedAnswer& b) { return a.LocalDay < b.LocalDay; });
  for (auto& [key, missed] : Missed) Report.Missed.push_back(std::move(missed));
  std::sort(Report.Missed.begin(), Report.Missed.end(), [](const TMissedFact& a, const TMissedFact& b) {
    if (a.Wrong != b.Wrong) return a.Wrong > b.Wrong;
    if (a.IsDivision != b.IsDivision) return !a.IsDivision;
    return a.First != b.First ? a.First < b.First : a.Second < b.Second;
  });
  return std::move(Report);
}

}  // namespace

void TFactTally::Add(const TFactAnswer& answer) {
  ++Asked;
  Right += answer.Right;
  // Records merged from several devices need not be in time order; of equal
  // times the one read later counts as later.
  if (Asked == 1 || answer.Utc >= Last.Utc) {
    Previous = Last;
    Last = answer;
  } else if (Asked == 2 || answer.Utc >= Previous.Utc) {
    Previous = answer;
  }
}

TFactState StateOf(const TFactTally& fact) {
  if (fact.Asked == 0) return TFactState::NotAsked;
  if (!fact.Last.Right) return TFactState::NeedsPractice;
  if (fact.Asked < 2 || !fact.Previous.Right) return TFactState::Learning;
  const bool quick = fact.Last.Milliseconds <= kFluentMilliseconds && fact.Previous.Milliseconds <= kFluentMilliseconds;
  return quick ? TFactState::Fluent : TFactState::Known;
}

std::vector<TChildReport> CollectChildren(const std::vector<TAnswerRecord>& records, const TPeriod& period) {
  std::unordered_map<std::string, TGathering> children;
  // A child's answers mostly follow one another: the last child found is
  // tried first, by the name exactly as written.
  const std::string* lastName = nullptr;
  TGathering* last = nullptr;
  for (const TAnswerRecord& answer : records) {
    TTimeStamp stamp;
    if (!ParseTimeStamp(answer.Time, stamp) || !period.Contains(stamp.LocalDay)) continue;
    if (last == nullptr || *lastName != answer.Name) {
      std::string key = UpperCase(answer.Name);
      auto found = children.find(key);
      if (found == children.end()) {
        found = children.try_emplace(key).first;
        found->second.Report.Key = std::move(key);
        found->second.Report.LastDay = stamp.LocalDay;
      }
      last = &found->second;
      lastName = &answer.Name;
    }
    last->Add(answer, stamp);
  }
  std::vector<TChildReport> reports;
  reports.reserve(children.size());
  for (auto& [name, gathering] : children) reports.push_back(gathering.Finish());
  std::sort(reports.begin(), reports.end(),
            [](const TChildReport& a, const TChildReport& b) { return a.Key < b.Key; });
  return reports;
}
