#pragma once
// The class folder's forget list, "lupakan.txt": one line "time,name" (CSV,
// UTF-8) for each child a teacher asked to forget on every device, the time
// being when it was asked (ISO 8601 with its offset, as the record writes
// times). Devices may read it, only the teacher's account may write it.
// Each device removes the child's lines from its own record when it takes an
// entry it has not taken before, and then puts every month file again; a
// report leaves out the child's lines up to the entry's time at once, so that
// the child is gone from the report before every device has taken the entry
// (and a new child given the same name later is not).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "URecordSet.h"

inline constexpr const char* kForgetListName = "lupakan.txt";

struct TForgetEntry {
  std::string Line;       // the entry as written, which tells it apart
  std::string Name;       // UTF-8, as the teacher typed it
  std::int64_t UtcSeconds = 0;
};

// The entries of a list's text; lines that are no entry are left out.
std::vector<TForgetEntry> ParseForgetList(std::string_view text);

// Whether a line of this name and time (seconds since 1970, UTC) is of a child
// of the list (names compared as the game compares them, letters a-z without
// regard to case) written no later than the entry's time.
bool IsForgotten(std::string_view name, std::int64_t utcSeconds, const std::vector<TForgetEntry>& list);
