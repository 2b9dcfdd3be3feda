// Loads the input as a roster file. Loading must never fail or over-read on any
// content; what was loaded must sort, select, save and load back unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "UKidList.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The process number keeps fuzzers running side by side from overwriting each other's files.
std::string TempPath(const char* tag) {
  return "/tmp/numbrina_fuzz_roster_" + std::to_string(::getpid()) + tag;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  Check(f != nullptr);
  Check(size == 0 || std::fwrite(data, 1, size, f) == size);
  Check(std::fclose(f) == 0);
}

bool SameRoster(const TKidList& a, const TKidList& b) {
  if (a.Count() != b.Count() || a.Current != b.Current) return false;
  for (int i = 0; i < a.Count(); ++i) {
    const TKid& x = a.Items(i);
    const TKid& y = b.Items(i);
    if (x.Name != y.Name || x.Score != y.Score || x.Correct != y.Correct || x.Wrong != y.Wrong ||
        x.Color != y.Color)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = TempPath(".in");
  const std::string saved = TempPath(".out");
  WriteFile(input, data, size);

  TKidList roster;
  roster.LoadFromFile(input);
  // Eight bytes are set aside before the records and a partial record at the end does not count.
  // The test for size < 8 keeps the unsigned subtraction from wrapping round to a huge limit.
  const std::int64_t wholeRecords = size < 8 ? 0 : static_cast<std::int64_t>((size - 8) / kKidRecordSize);
  Check(roster.Count() <= wholeRecords);
  // Zero is allowed on its own because an empty roster has no valid index.
  Check(roster.Current == 0 || (roster.Current > 0 && roster.Current < roster.Count()));
  for (int i = 0; i < roster.Count(); ++i) Check(roster.Items(i).Name.size() <= kKidNameMax);

  roster.SaveToFile(saved);
  TKidList reloaded;
  reloaded.LoadFromFile(saved);
  Check(SameRoster(roster, reloaded));

  if (roster.Count() > 0) {
    // Compares addresses, not contents: sorting must leave each kid where it is in memory and move
    // Current along to the same kid's new place.
    const TKid* current = &roster.Items(roster.Current);
    roster.SortByScore();
    Check(&roster.Items(roster.Current) == current);
    for (int i = 1; i < roster.Count(); ++i) Check(roster.Items(i - 1).Score >= roster.Items(i).Score);
  }
  const int before = roster.Count();
  // Up to 16 raw input bytes serve as the name, so it may be empty or hold zero bytes. Selecting
  // either finds a kid or adds one, hence a count that grows by one at most.
  roster.SelectPlayer(std::string(reinterpret_cast<const char*>(data), size < 16 ? size : 16));
  Check(roster.Count() == before || roster.Count() == before + 1);
  Check(roster.Current >= 0 && roster.Current < roster.Count());

  std::remove(input.c_str());
  std::remove(saved.c_str());
  return 0;
}
