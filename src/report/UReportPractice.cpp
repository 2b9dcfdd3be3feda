/*
 * Turns record lines into what the practice scheduler learns from, and reads back the facts it has
 * in work. Lines are picked by the key of the child's name, sorted by time and replayed, since the
 * scheduler's state depends on the order of answers. PracticeWorkByChild does this for each child
 * who has practised, with a fresh scheduler each.
 */
#include "UReportPractice.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "SysUtils.h"
#include "UTimeStamp.h"

namespace {

struct TTimedLine {
  std::int64_t Utc = 0;
  // Points into the record set, which must outlive the list and not change meanwhile.
  const TRecordLine* Line = nullptr;
};

// Sorts the caller's list in place. The sort is stable, so lines with equal times keep the order
// in which they were read.
std::vector<TPracticeAnswer> InTimeOrder(std::vector<TTimedLine>& lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const TTimedLine& x, const TTimedLine& y) { return x.Utc < y.Utc; });
  std::vector<TPracticeAnswer> answers;
  answers.reserve(lines.size());
  for (const TTimedLine& timed : lines) {
    const TRecordLine& line = *timed.Line;
    answers.push_back({line.IsDivision(), line.First, line.Second, line.Right(), line.Milliseconds});
  }
  return answers;
}

}  // namespace

std::vector<TPracticeAnswer> PracticeAnswersOf(const TRecordSet& lines, const std::string& name) {
  // Name keys are compared in upper case, so the asked name has to be brought to the same form.
  const std::string key = UpperCase(name);
  const std::vector<std::string> keys = lines.NameKeys();
  std::vector<TTimedLine> timed;
  for (const TRecordLine& line : lines.Lines)
    if (keys[lines.NameIndexOf(line)] == key) timed.push_back({line.Utc, &line});
  return InTimeOrder(timed);
}

std::map<std::string, std::vector<TPracticeFact>> PracticeWorkByChild(const TRecordSet& lines) {
  const std::vector<std::string> keys = lines.NameKeys();
  std::set<std::string> practising;
  // First pass: one practice answer is enough to include a child. The second pass then takes all
  // of that child's answers, including those from outside practice mode.
  for (const TRecordLine& line : lines.Lines)
    if (line.Practice()) practising.insert(keys[lines.NameIndexOf(line)]);
  std::map<std::string, std::vector<TTimedLine>> byChild;
  for (const TRecordLine& line : lines.Lines) {
    if (practising.empty()) break;
    const std::string& key = keys[lines.NameIndexOf(line)];
    if (practising.contains(key)) byChild[key].push_back({line.Utc, &line});
  }
  std::map<std::string, std::vector<TPracticeFact>> work;
  for (auto& [key, timed] : byChild) {
    // A new scheduler per child, so no child's answers affect another's facts; 100 selects the
    // door.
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
