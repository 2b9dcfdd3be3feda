#pragma once
// Lines of answer records merged by their ids (a line found in two records
// counts once), kept compact (URecordLine.h): every line's numbers in 40
// bytes, each device and name once, each id once (without its device where it
// begins with it, as the game's ids do).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "UAnswerRecord.h"
#include "URecordLine.h"

class TRecordSet {
 public:
  // In the order first read. Added to only through the set's functions, so
  // that the ids' index stays true; RemoveLinesIf takes lines out.
  std::vector<TRecordLine> Lines;
  std::size_t Skipped = 0;     // damaged or foreign lines
  std::size_t Duplicates = 0;  // lines whose id was read before

  // Whether a line with this id is in Lines.
  bool HasId(std::string_view id) const;
  // Appends a line of this id, device and name, its numbers, time and flags
  // those of numbers; false (a duplicate counted) when the set holds the id
  // already.
  bool AddLine(std::string_view id, std::string_view device, std::string_view name, const TRecordLine& numbers);
  // Adds a line of the written form; false for a duplicate id (counted) or a
  // time or range that does not read (counted as skipped).
  bool Add(const TAnswerRecord& record);
  // Adds another set's line; false for a duplicate id.
  bool AddFrom(const TRecordSet& other, const TRecordLine& line);
  // Takes out the lines for which remove says so.
  template <class Remove>
  void RemoveLinesIf(Remove remove);

  std::string IdOf(const TRecordLine& line) const;
  std::string_view DeviceOf(const TRecordLine& line) const { return Devices[WhoTable[line.Who].Device]; }
  std::string_view NameOf(const TRecordLine& line) const { return Names[NameIndexOf(line)]; }
  // The line's name as an index of Names(): lines of one child written alike
  // share it.
  std::uint32_t NameIndexOf(const TRecordLine& line) const { return WhoTable[line.Who].Name; }
  const std::vector<std::string>& AllNames() const { return Names; }
  // The key of each of AllNames(), as the game tells players apart: letters
  // a-z upper-cased.
  std::vector<std::string> NameKeys() const;
  // The line's device as an index of AllDevices().
  std::uint32_t DeviceIndexOf(const TRecordLine& line) const { return WhoTable[line.Who].Device; }
  const std::vector<std::string>& AllDevices() const { return Devices; }
  // The line in the written form (its time as the game writes times).
  TAnswerRecord Record(const TRecordLine& line) const;

  // Room for so many lines in all.
  void Reserve(std::size_t lines);
  // Lets the ids' index go (a report needs it no more once the records are
  // read); it is made again when an id is looked for or a line added.
  void ReleaseIdIndex();

 private:
  struct TWho {
    std::uint32_t Device = 0;
    std::uint32_t Name = 0;
  };

  std::uint32_t Intern(std::vector<std::string>& table, std::unordered_map<std::string, std::uint32_t>& index,
                       std::string_view text);
  std::uint32_t WhoOf(std::string_view device, std::string_view name);
  std::string_view StoredId(const TRecordLine& line) const;
  bool IdIs(const TRecordLine& line, std::string_view id) const;
  std::uint64_t IdHashOf(const TRecordLine& line) const;
  std::size_t SlotOf(std::string_view id, std::uint64_t hash) const;
  void Rehash(std::size_t slots) const;
  void EnsureIndex() const;

  std::vector<std::string> Devices;
  std::vector<std::string> Names;
  std::vector<TWho> WhoTable;
  std::unordered_map<std::string, std::uint32_t> DeviceIndex;
  std::unordered_map<std::string, std::uint32_t> NameIndex;
  std::unordered_map<std::uint64_t, std::uint32_t> WhoIndex;
  // The last device and name met, and their entry: lines mostly come in runs.
  std::string LastDevice, LastName;
  std::uint32_t LastWho = UINT32_MAX;
  // Each line's id (or what follows its device): a byte of length, then the
  // id's bytes.
  std::vector<char> Ids;
  // Open addressing over the lines' ids: each slot holds a line's index + 1
  // (low 32 bits, 0 when empty) and the upper half of its id's hash, compared
  // before the id itself; at most half full. Rebuilt on demand once released.
  mutable std::vector<std::uint64_t> IdSlots;
};

template <class Remove>
void TRecordSet::RemoveLinesIf(Remove remove) {
  const auto kept = std::remove_if(Lines.begin(), Lines.end(), remove);
  if (kept == Lines.end()) return;
  Lines.erase(kept, Lines.end());
  ReleaseIdIndex();
}
