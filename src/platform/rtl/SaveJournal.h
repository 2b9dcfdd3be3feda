#pragma once
// The journal of a save written into the file itself, for a folder that takes
// no new file: the new content is first kept whole in the user's cache folder
// ($XDG_CACHE_HOME/numbrina, or ~/.cache/numbrina), so that a save killed
// half-way through the file can be finished at the next start. One journal a
// file, named after the file's path; it holds that path, the content the file
// held before the save and the new content, and a check of them all:
//   "NBSK", u32 path length, u64 old length, u64 new length, u64 check, the
//   path's bytes, the old content, the new content
// (integers little-endian; the check is the 64-bit FNV-1a hash of the lengths,
// the path and both contents). The old content tells whether the file still
// holds what the interrupted save saw: a journal is only ever finished over
// that, never over what later saves wrote.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TSaveJournal {
  std::vector<std::uint8_t> Old;  // what the file held before the save
  std::vector<std::uint8_t> New;  // what the save was writing
};

// Keeps the contents of a save about to write bytes into target (a path
// without links) over oldBytes in target's journal, whole or not at all
// (written under a temporary name, flushed and renamed). False when it
// cannot: no cache folder can be made, a full disk.
bool WriteSaveJournal(const std::string& target, const std::vector<std::uint8_t>& oldBytes,
                      const std::vector<std::uint8_t>& bytes);
// Whether target has a journal at all (sound or not).
bool HasSaveJournal(const std::string& target);
// The contents kept for target by a save that has not finished; nothing when
// there is no journal, or when the journal is damaged (its check fails, it is
// cut short or of an unknown form) or names another file.
std::optional<TSaveJournal> ReadSaveJournal(const std::string& target);
// Moves target's journal aside in its folder under a new name (the journal's
// name + ".bak" + a number) and returns that name; empty when it cannot.
std::string KeepSaveJournalAside(const std::string& target);
// Removes target's journal, when there is one.
void RemoveSaveJournal(const std::string& target);
// Whether content is what a save writing newBytes over oldBytes in place can
// leave: the old content, the new one, or any mix of the two left by a save
// cut short (each byte the old one, or the new one, or a zero where the file
// was being made longer; the length old, new, or the longer of the two).
bool IsOldNewOrMix(const std::vector<std::uint8_t>& content, const std::vector<std::uint8_t>& oldBytes,
                   const std::vector<std::uint8_t>& newBytes);
