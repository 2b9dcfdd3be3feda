#include "UReportPractice.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "SysUtils.h"
#include "UTimeStamp.h"

namespace {

struct TTimedLine {
  std::int64_t Utc = 0;
  const TAnswerRecord* Line = nullptr;
};

std::vector<TPracticeAnswer> InTimeOrder(std::vector<TTimedLine>& lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const TTimedLine& x, const TTimedLine& y) { return x.Utc < y.Utc; });
  std::vector<TPracticeAnswer> answers;
  answers.reserve(lines.size());
  for (const TTimedLine& timed : lines) {
    const TAnswerRecord& line = *timed.Line;
    answers.push_back({line.IsDivision, line.First, line.Second, line.Right, line.Milliseconds});
  }
  return answers;
}

}  // namespace

std::vector<TPracticeAnswer> PracticeAnswersOf(const std::vector<TAnswerRecord>& lines, const std::string& name) {
  const std::string key = UpperCase(name);
  std::vector<TTimedLine> timed;
  for (const TAnswerRecord& line : lines) {
    TTimeStamp stamp;
    if (UpperCase(line.Name) != key || !ParseTimeStamp(line.Time, stamp)) continue;
    timed.push_back({stamp.UtcSeconds, &line});
  }
  return InTimeOrder(timed);
}

std::map<std::string, std::vector<TPracticeFact>> PracticeWorkByChild(const std::vector<TAnswerRecord>& lines) {
  std::set<std::string> practising;
  for (const TAnswerRecord& line : lines)
    if (line.Practice) practising.insert(UpperCase(line.Name));
  std::map<std::string, std::vector<TTimedLine>> byChild;
  for (const TAnswerRecord& line : lines) {
    if (practising.empty()) break;
    std::string key = UpperCase(line.Name);
    TTimeStamp stamp;
    if (!practising.contains(key) || !ParseTimeStamp(line.Time, stamp)) continue;
    byChild[std::move(key)].push_back({stamp.UtcSeconds, &line});
  }
  std::map<std::string, std::vector<TPracticeFact>> work;
  for (auto& [key, timed] : byChild) {
    TPracticeScheduler scheduler(100);
    for (const TPracticeAnswer& answer : InTimeOrder(timed)) scheduler.Observe(answer);
    work[key] = scheduler.FactsInWork();
  }
  return work;
}

std::string PracticeFactsText(const std::vector<TPracticeFact>& facts) {
  std::string text;
  for (const TPracticeFact& fact : facts) {
    if (!text.empty()) text += ", ";
    text += fact.IsDivision ? std::to_string(fact.First()) + " : " + std::to_string(fact.Second())
                            : std::to_string(fact.A) + " × " + std::to_string(fact.B);
  }
  return text;
}
