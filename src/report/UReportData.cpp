/*
 * Turns answer records into one report per child, in two passes over the records. The first pass
 * counts each child's answers in the period, the second feeds them one by one to that child's
 * gathering, which updates the tallies and appends to a timeline. Medians need all the times
 * together, so they wait for Finish, which must run once, after the last Add, because it moves the
 * report out. A fact's state is not stored: StateOf derives it from the two latest answers that
 * the tally keeps.
 */
#include "UReportData.h"

#include <algorithm>
#include <unordered_map>

#include "SysUtils.h"
#include "UTimeStamp.h"

// An end is set only when its date parses; otherwise it keeps the default that leaves it open.
// With from later than to, no day is contained and the period is empty.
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
  // Only a partial ordering is needed: afterwards nothing before middle is larger than *middle.
  // For an even count the other middle value is therefore the largest of the lower part: of 9, 1,
  // 4, 6 the element at index 2 becomes 6, the largest before it is 4, and the median is 5.
  std::nth_element(values.begin(), middle, values.end());
  std::uint32_t median = *middle;
  if (values.size() % 2 == 0) {
    const std::uint32_t below = *std::max_element(values.begin(), middle);
    // Added in 64 bits because two large 32-bit values could overflow; a half is rounded down.
    median = static_cast<std::uint32_t>((static_cast<std::uint64_t>(below) + median) / 2);
  }
  return median;
}

namespace {

bool InGrid(std::int32_t value) { return value >= 1 && value <= kGridSize; }

// The grid cell of an answer's fact, or -1 when it lies outside the grids.
int GridCell(const TRecordLine& answer) {
  // A division is placed by divisor and quotient, not by its dividend: 42 : 6 = 7 has row 6 and
  // column 7, hence cell 5 * 10 + 6 = 56. The expected answer is used, so a wrong answer lands in
  // the same cell as a right one.
  const std::int32_t row = answer.IsDivision() ? answer.Second : answer.First;
  const std::int32_t column = answer.IsDivision() ? answer.Expected : answer.Second;
  if (!InGrid(row) || !InGrid(column)) return -1;
  return (row - 1) * kGridSize + (column - 1);
}

// One child's figures while the records are read.
struct TGathering {
  // Must stay declared before LastDay, whose initial value is the end of this report's Days.
  TChildReport Report;
  std::int64_t LatestUtc = INT64_MIN;
  std::unordered_map<std::uint64_t, TMissedFact> Missed;
  std::map<std::int32_t, TDayTally>::iterator LastDay = Report.Days.end();  // of the last answer

  void Add(const TRecordLine& answer, std::string_view name, std::int32_t localDay);
  TChildReport Finish();
};

void TGathering::Add(const TRecordLine& answer, std::string_view name, std::int32_t localDay) {
  TChildReport& r = Report;
  const bool right = answer.Right();
  const bool division = answer.IsDivision();
  // Of equal times the line read later wins, so the name is the spelling in the latest answer even
  // when merged records are out of order.
  if (answer.Utc >= LatestUtc) {
    LatestUtc = answer.Utc;
    r.Name = name;
  }
  ++r.Answers;
  r.Right += right;
  r.FrameTimed += !answer.TimedFromReady();
  r.LastDay = std::max(r.LastDay, localDay);
  // Runs of answers on one day reuse the iterator and skip the lookup. Inserting into a std::map
  // leaves its iterators valid, and the test for end() must come first because end() may not be
  // dereferenced.
  if (LastDay == r.Days.end() || LastDay->first != localDay) LastDay = r.Days.try_emplace(localDay).first;
  TDayTally& day = LastDay->second;
  ++day.Answers;
  day.Right += right;
  const int range = answer.RangeIndex();
  ++r.Ranges[range].Answers;
  r.Ranges[range].Right += right;
  const int cell = GridCell(answer);
  // An answer outside the grids still counts in the totals, the day, the range and the timeline;
  // there it carries cell -1.
  if (cell >= 0) r.Grids[division][cell].Add({answer.Utc, right, answer.Milliseconds});
  // The timeline holds times in 32 bits, so times outside that span are held at its ends instead
  // of wrapping round.
  const std::int64_t utc = std::clamp<std::int64_t>(answer.Utc, 0, UINT32_MAX);
  r.Timeline.push_back({static_cast<std::uint32_t>(utc), localDay, answer.Milliseconds, static_cast<std::int8_t>(cell),
                        static_cast<std::int8_t>(range), division, right});
  if (!right) {
    // Kind and both operands form the key, so a repeated question meets its earlier entry while 7
    // x 8 and 8 x 7 are counted apart.
    const std::uint64_t key = (static_cast<std::uint64_t>(division) << 63) |
                              (static_cast<std::uint64_t>(static_cast<std::uint32_t>(answer.First)) << 31) |
                              static_cast<std::uint32_t>(answer.Second);
    TMissedFact& missed = Missed[key];
    missed.IsDivision = division;
    missed.First = answer.First;
    missed.Second = answer.Second;
    missed.Expected = answer.Expected;
    ++missed.Wrong;
    ++missed.Typed[answer.TypedText()];
  }
}

TChildReport TGathering::Finish() {
  // The medians from the timeline, in one scratch vector: the answers' times
  // are kept once.
  const std::vector<TTimedAnswer>& timeline = Report.Timeline;
  std::vector<std::uint32_t> times;
  times.reserve(timeline.size());
  for (const TTimedAnswer& answer : timeline) times.push_back(answer.Milliseconds);
  Report.MedianMilliseconds = MedianOf(times);
  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    // MedianOf reorders the scratch vector, so it is refilled for each range; the timeline itself
    // keeps its order.
    times.clear();
    for (const TTimedAnswer& answer : timeline)
      if (answer.Range == static_cast<std::int8_t>(i)) times.push_back(answer.Milliseconds);
    Report.Ranges[i].MedianMilliseconds = MedianOf(times);
  }
  // The facts' times grouped by fact (a counting sort), each group's median.
  constexpr std::size_t kFacts = 2 * kGridSize * kGridSize;
  const auto factOf = [](const TTimedAnswer& a) {
    return static_cast<std::size_t>(a.IsDivision) * kGridSize * kGridSize + static_cast<std::size_t>(a.Cell);
  };
  // Counts are stored one place up, so that the running sum turns them into start positions: with
  // 2, 0 and 3 answers for the first three facts, start begins 0, 2, 2, 5. Fact f then owns the
  // times from start[f] up to, but not including, start[f + 1].
  std::array<std::size_t, kFacts + 1> start{};
  for (const TTimedAnswer& answer : timeline)
    if (answer.Cell >= 0) ++start[factOf(answer) + 1];
  for (std::size_t f = 0; f < kFacts; ++f) start[f + 1] += start[f];
  times.assign(start[kFacts], 0);
  // The write positions move on as times are placed, so they are a copy; start is still needed to
  // cut out the groups.
  std::array<std::size_t, kFacts> next{};
  std::copy(start.begin(), start.end() - 1, next.begin());
  for (const TTimedAnswer& answer : timeline)
    if (answer.Cell >= 0) times[next[factOf(answer)]++] = answer.Milliseconds;
  std::vector<std::uint32_t> group;
  for (std::size_t f = 0; f < kFacts; ++f) {
    group.assign(times.begin() + static_cast<std::ptrdiff_t>(start[f]),
                 times.begin() + static_cast<std::ptrdiff_t>(start[f + 1]));
    // The fact number splits back into grid and cell: 156 is cell 56 of the division grid. A fact
    // never asked has an empty group and gets 0.
    Report.Grids[f / (kGridSize * kGridSize)][f % (kGridSize * kGridSize)].MedianMilliseconds = MedianOf(group);
  }
  // A device writes its answers in order: sorting is for records merged from several.
  const auto byDay = [](const TTimedAnswer& a, const TTimedAnswer& b) { return a.LocalDay < b.LocalDay; };
  if (!std::is_sorted(Report.Timeline.begin(), Report.Timeline.end(), byDay))
    std::stable_sort(Report.Timeline.begin(), Report.Timeline.end(), byDay);
  for (auto& [key, missed] : Missed) Report.Missed.push_back(std::move(missed));
  // The hash map yields its entries in no particular order; the ties broken by kind and operands
  // give the list a fixed one.
  std::sort(Report.Missed.begin(), Report.Missed.end(), [](const TMissedFact& a, const TMissedFact& b) {
    if (a.Wrong != b.Wrong) return a.Wrong > b.Wrong;
    if (a.IsDivision != b.IsDivision) return !a.IsDivision;
    return a.First != b.First ? a.First < b.First : a.Second < b.Second;
  });
  // Report is a member, so without the move it would be copied, timeline and all.
  return std::move(Report);
}

}  // namespace

// Asked is raised first, so 1 means this is the first answer and 2 that Previous is still unset.
// With times 10, 30, 20 in reading order, 30 pushes 10 into Previous, then 20 replaces 10 there
// and Last stays 30.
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
  // The limit is inclusive and holds for both answers: 3000 and 2900 milliseconds are fluent, 3001
  // and 900 only known.
  const bool quick = fact.Last.Milliseconds <= kFluentMilliseconds && fact.Previous.Milliseconds <= kFluentMilliseconds;
  return quick ? TFactState::Fluent : TFactState::Known;
}

std::vector<TChildReport> CollectChildren(const TRecordSet& records, const TPeriod& period) {
  // Children are told apart by their names' keys; the set keeps each name as
  // written once, so each written name's key is made once. Each child's
  // answers are counted first, so that its timeline takes no more room than
  // it needs (a class's year is a million answers).
  const std::vector<std::string>& names = records.AllNames();
  const std::vector<std::string> keys = records.NameKeys();
  std::unordered_map<std::string, std::size_t> answers;
  for (const TRecordLine& answer : records.Lines)
    if (period.Contains(answer.LocalDay())) ++answers[keys[records.NameIndexOf(answer)]];
  std::unordered_map<std::string, TGathering> children;
  // Remembers each written name's gathering, so the key is looked up once per spelling; spellings
  // with the same key share one gathering. The pointers survive later insertions because an
  // unordered_map does not move its elements when it grows.
  std::vector<TGathering*> ofName(names.size(), nullptr);
  for (const TRecordLine& answer : records.Lines) {
    const std::int32_t localDay = answer.LocalDay();
    if (!period.Contains(localDay)) continue;
    const std::uint32_t nameIndex = records.NameIndexOf(answer);
    TGathering*& gathering = ofName[nameIndex];
    if (gathering == nullptr) {
      const std::string& key = keys[nameIndex];
      auto found = children.find(key);
      if (found == children.end()) {
        found = children.try_emplace(key).first;
        found->second.Report.Key = key;
        // Starts from a real day, since Add takes the maximum and the default 0 would itself count
        // as a date.
        found->second.Report.LastDay = localDay;
        found->second.Report.Timeline.reserve(answers[key]);
      }
      gathering = &found->second;
    }
    gathering->Add(answer, names[nameIndex], localDay);
  }
  std::vector<TChildReport> reports;
  reports.reserve(children.size());
  for (auto& [name, gathering] : children) reports.push_back(gathering.Finish());
  std::sort(reports.begin(), reports.end(),
            [](const TChildReport& a, const TChildReport& b) { return a.Key < b.Key; });
  return reports;
}
