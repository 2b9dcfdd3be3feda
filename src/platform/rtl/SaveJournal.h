#pragma once
// The journal of a save written into the file itself, for a folder that takes
// no new file: the new content is first kept whole in the user's cache folder
// ($XDG_CACHE_HOME/numbrina, or ~/.cache/numbrina), so that a save killed
// half-way through the file can be finished at the next start. One journal a
// file, named after the file's path; it holds that path and the content:
//   "NBSJ", u32 path length, the path's bytes, u64 content length, the content
// (integers little-endian).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Keeps the content about to be written into target (a path without links)
// in target's journal, whole or not at all (written under a temporary name,
// flushed and renamed). False when it cannot: no cache folder can be made, a
// full disk.
bool WriteSaveJournal(const std::string& target, const std::vector<std::uint8_t>& bytes);
// The content kept for target by a save that has not finished; nothing when
// there is none (or only a journal that does not name target).
std::optional<std::vector<std::uint8_t>> ReadSaveJournal(const std::string& target);
// Removes target's journal, when there is one.
void RemoveSaveJournal(const std::string& target);
