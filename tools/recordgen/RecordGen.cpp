/*
 * Simulates a class answering questions and returns the result as record text. Run invents the
 * children, lists the school days and spreads the wanted answers over both; for an answer it calls
 * Ask for a question and Line to decide the outcome and append the row, then sometimes Damage to
 * spoil it. All chance comes from one seeded generator, so adding, removing or reordering a draw
 * changes everything generated after it. Out collects the text, and Damage relies on the newest
 * row being at its end.
 */
#include "RecordGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "UAnswerRecord.h"
#include "UTimeStamp.h"

namespace {

constexpr const char* kNames[] = {"Budi",  "Siti",   "Ayu",    "Dewi",    "Rizky", "Putri",  "Agus",   "Nur",
                                  "Bayu",  "Citra",  "Dimas",  "Eka",     "Fajar", "Gita",   "Hadi",   "Indah",
                                  "Joko",  "Kartika", "Lestari", "Made",  "Nanda", "Oka",    "Rina",   "Sari",
                                  "Tono",  "Umi",    "Wayan",  "Yudi",    "Zahra", "Aurélia"};
constexpr int kDevices = 5;

struct TChild {
  std::string Name;
  double Ability = 0;   // chance of a right answer on an easy fact at the start
  double Progress = 0;  // how much that grows over the period
  double Activity = 0;  // share of the class's answers
  double Pace = 0;      // typical milliseconds on an easy fact
};

struct TQuestion {
  std::int32_t Range = 10;
  bool Division = false;
  std::int32_t First = 0, Second = 0, Expected = 0;
};

class TGenerator {
 public:
  explicit TGenerator(const TRecordGenOptions& options) : Options(options), Random(options.Seed) {}
  std::string Run();

 private:
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(Random); }
  int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
  TQuestion Ask();
  std::string WrongAnswer(const TQuestion& q);
  void Line(const TChild& child, std::int64_t localSeconds, const TQuestion& q, double progress);
  void Damage();

  // Held by reference, so the options must outlive the generator.
  const TRecordGenOptions& Options;
  std::mt19937_64 Random;
  std::string Out;
  std::uint64_t Serial = 0;
};

TQuestion TGenerator::Ask() {
  TQuestion q;
  const double pick = Uniform(0, 1);
  // The shares are 60, 25, 11 and 4 percent for the ranges 10, 100, 1000 and 10000.
  q.Range = pick < 0.6 ? 10 : pick < 0.85 ? 100 : pick < 0.96 ? 1000 : 10000;
  q.Division = Whole(0, 1) == 1;
  std::int32_t a = Whole(1, 10), b = Whole(1, 10);
  // Above 10 the product stays below Range. For 100, a is 2 to 10, and a = 7 allows b up to 99 / 7
  // = 14, so at most 98. Range 10 keeps factors of 1 to 10 instead.
  if (q.Range > 10) {
    a = Whole(2, q.Range / 10);
    b = Whole(2, std::max(2, (q.Range - 1) / a));
  }
  // A division is built backwards from the product, so it has no remainder: a = 7 and b = 8 become
  // 56 : 7 = 8.
  if (q.Division) {
    q.First = a * b;
    q.Second = a;
    q.Expected = b;
  } else {
    q.First = a;
    q.Second = b;
    q.Expected = a * b;
  }
  return q;
}

// A neighbouring product (7 x 8 -> 48 or 63), one or two off, or digits swapped.
std::string TGenerator::WrongAnswer(const TQuestion& q) {
  // A multiplication is missed by one of its factors: for 7 x 8 the step is 7 or 8, giving 49, 63,
  // 48 or 64. A quotient is missed by 1.
  const std::int32_t step = q.Division ? 1 : std::max(1, Whole(0, 1) ? q.First : q.Second);
  std::int32_t wrong = q.Expected;
  switch (Whole(0, 3)) {
    case 0: wrong += step; break;
    case 1: wrong -= step; break;
    case 2: wrong += Whole(0, 1) ? 2 : -2; break;
    default: wrong += Whole(0, 1) ? 1 : -1; break;
  }
  // A slip below zero is replaced: 1 x 1 less 2 would be -1 and becomes 2. The result is therefore
  // neither negative nor the right answer.
  if (wrong < 0 || wrong == q.Expected) wrong = q.Expected + 1;
  return std::to_string(wrong);
}

void TGenerator::Line(const TChild& child, std::int64_t localSeconds, const TQuestion& q, double progress) {
  // The row and column of the fact in the grids: 1, 2, 5 and 10 come easily, 6 to 9 hard.
  const std::int32_t row = q.Division ? q.Second : q.First, column = q.Division ? q.Expected : q.Second;
  const auto easy = [](std::int32_t n) { return n == 1 || n == 2 || n == 5 || n == 10; };
  const bool hard = q.Range > 10 || std::max(row, column) >= 6;
  // An easy factor outweighs a hard one within range 10, so 5 x 8 gains 0.12 although hard is true
  // for it.
  const double ease = q.Range == 10 && (easy(row) || easy(column)) ? 0.12 : hard ? -0.2 : 0.0;
  // Ability 0.7 and Progress 0.2, halfway through the period, give 0.7 + 0.1 - 0.2 = 0.6 for 7 x
  // 8. The clamp keeps both outcomes possible for any child.
  const double chance = std::clamp(child.Ability + child.Progress * progress + ease, 0.05, 0.98);
  const bool right = Uniform(0, 1) < chance;
  // Halfway through, 7 x 8 takes 1.5 x 1.05 = 1.575 times the child's pace before the random
  // spread. Larger ranges multiply that by 2, 3 or 4 through the logarithm.
  const double slow = (ease > 0 ? 0.6 : hard ? 1.5 : 1.0) * (q.Range > 10 ? std::log10(q.Range) : 1.0) *
                      (1.3 - 0.5 * progress);
  const auto ms = static_cast<std::uint32_t>(child.Pace * slow * std::exp(Uniform(-0.5, 0.6)));
  // The seconds are already local time; the +07:00 written below is a fixed suffix and shifts
  // nothing.
  const std::int32_t day = static_cast<std::int32_t>(localSeconds / 86400);
  const std::int32_t second = static_cast<std::int32_t>(localSeconds % 86400);
  const TCivilDate date = CivilFromDays(day);
  // The device follows from the name, so a child keeps the same one throughout a record.
  const int device = static_cast<int>(std::hash<std::string>()(child.Name) % kDevices);
  char line[256];
  const int length = std::snprintf(
      line, sizeof line, "dev%04x-%012llx,dev%04x,%04d-%02d-%02dT%02d:%02d:%02d+07:00,", 0x1a2b + device,
      static_cast<unsigned long long>(++Serial * 2654435761ULL % 0xFFFFFFFFFFFFULL), 0x1a2b + device, date.Year,
      date.Month, date.Day, second / 3600, second / 60 % 60, second % 60);
  Out.append(line, static_cast<std::size_t>(length));
  Out += child.Name;
  const std::string typed = right ? std::to_string(q.Expected) : WrongAnswer(q);
  const int rest = std::snprintf(line, sizeof line, ",%d,%s,%d,%d,%d,%s,%d,%u,%s,ready,0\n", q.Range, q.Division ? ":" : "x",
                                 q.First, q.Second, q.Expected, typed.c_str(), right ? 1 : 0, ms,
                                 Whole(0, 2) ? "line" : "column");
  Out.append(line, static_cast<std::size_t>(rest));
}

// Spoils the line just written the way records get spoiled.
void TGenerator::Damage() {
  // The search starts before the final newline and so finds the end of the previous row. The
  // header guarantees there is one, even for the first answer.
  const std::size_t start = Out.rfind('\n', Out.size() - 2) + 1;
  switch (Whole(0, 3)) {
    case 0: Out.resize(start + (Out.size() - start) / 2); Out += '\n'; break;    // cut short
    case 1: Out.insert(Out.size() - 1, ",extra"); break;                          // a field too many
    case 2: Out.replace(start + (Out.size() - start) - 8, 1, "?"); break;         // a number spoilt
    default: Out.insert(start, "\"Catatan guru: kelas 3B\n"); break;               // foreign, quote never closed
  }
}

std::string TGenerator::Run() {
  std::int32_t lastDay = 0;
  ParseDay(Options.LastDay, lastDay);
  std::vector<TChild> children;
  double activity = 0;
  for (int i = 0; i < Options.Children; ++i) {
    TChild child;
    child.Name = kNames[i % std::size(kNames)];
    // Past the end of the list the names repeat with a number: with 30 names, child 30 becomes
    // "Budi 2".
    if (i >= static_cast<int>(std::size(kNames))) child.Name += " " + std::to_string(i / std::size(kNames) + 1);
    child.Ability = Uniform(0.6, 0.92);
    child.Progress = Uniform(0.05, 0.3);
    child.Activity = Uniform(0.3, 1.7);
    child.Pace = Uniform(1100, 2300);
    activity += child.Activity;
    children.push_back(child);
  }
  // School days (Monday to Friday) of the period.
  std::vector<std::int32_t> schoolDays;
  // Both ends count, so Days = 1 covers just the last day. Adding 3 makes Monday 0 and Sunday 6.
  for (std::int32_t day = lastDay - Options.Days + 1; day <= lastDay; ++day)
    if ((day + 3) % 7 < 5) schoolDays.push_back(day);  // 1970-01-01 was a Thursday
  Out.reserve(static_cast<std::size_t>(Options.Answers) * 105 + 128);
  Out += kRecordHeader;
  Out += '\n';
  std::int64_t written = 0;
  for (std::size_t d = 0; d < schoolDays.size() && written < Options.Answers; ++d) {
    const double progress = static_cast<double>(d) / static_cast<double>(schoolDays.size());
    // What is left is shared over the days left, so a day that fell short is made up later: 1000
    // answers with 4 days to go gives 250.
    const std::int64_t dayAnswers = (Options.Answers - written) / static_cast<std::int64_t>(schoolDays.size() - d);
    // Play starts at 07:30. The children share this clock and play one after another, which keeps
    // the rows in time order.
    std::int64_t clock = static_cast<std::int64_t>(schoolDays[d]) * 86400 + 7 * 3600 + 30 * 60;
    for (const TChild& child : children) {
      const auto answers = static_cast<std::int64_t>(static_cast<double>(dayAnswers) * child.Activity / activity + 0.5);
      if (Uniform(0, 1) < 0.3 || answers == 0) continue;  // not playing today
      // Three in ten children sit out a day, so those who play give 10/7 of their share: 21
      // becomes 30. The minimum keeps the total from passing Answers.
      const auto plays = std::min<std::int64_t>(answers * 10 / 7, Options.Answers - written);
      for (std::int64_t a = 0; a < plays; ++a) {
        clock += Whole(3, 12);
        Line(child, clock, Ask(), progress);
        if (Whole(0, 99) < Options.DamagedPercent) Damage();
      }
      written += plays;
    }
  }
  // Out is a member and would be copied without the move. It is given away here, so a generator
  // serves for one Run.
  return std::move(Out);
}

}  // namespace

std::string GenerateRecord(const TRecordGenOptions& options) { return TGenerator(options).Run(); }
