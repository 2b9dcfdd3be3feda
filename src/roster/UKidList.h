#pragma once
// The roster: every child who has played on this computer, in display order,
// with the index of the current player, kept in the roster file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UKid.h"

class TKidList {
 public:
  TKidList() = default;
  TKidList(const TKidList&) = delete;
  TKidList& operator=(const TKidList&) = delete;

  // Makes the first player whose name matches (letters a-z compared without
  // case, every other byte exactly) current; with no match, appends a new
  // player with the name exactly as given and makes it current.
  void SelectPlayer(const std::string& name);

  int Count() const { return static_cast<int>(Players.size()); }
  // The player at index i, 0 <= i < Count().
  TKid& Items(int i) const { return *Players[static_cast<std::size_t>(i)]; }

  // Completes a save into the file that was interrupted (FinishInterruptedSave),
  // then replaces the roster by the file's content when the file exists; a missing
  // file changes nothing. A damaged file is read as far as it makes sense:
  // complete records only, as many as the header's count, or every complete
  // record when that count cannot be right (negative, or more than there
  // are); names cut at 16; a stored Current outside the loaded players leaves
  // Current as it was. Raises the platform's open error when the file exists
  // but cannot be read (the roster is then empty). A file that could not be
  // read, or was not exactly a header and its records, is kept under a new
  // name by KeepDamagedFile, or else by the next save before it writes over it.
  // The roster as read is what Changed compares with. A journal that could
  // not be finished is kept aside under KeptJournal.
  void LoadFromFile(const std::string& path);
  // Keeps the file the last load could not read or found damaged under a new
  // name (KeptCopy), once; nothing for a sound or missing file, or anything
  // that is no regular file (a save never writes over it). The file stays in
  // its place: it is moved away, where nothing else keeps it, only beforeSave
  // (a save is about to put a new file there). When the file cannot be kept,
  // KeepFailed is set and the next save writes over it all the same: every
  // whole record it held is in the roster. Raises nothing.
  void KeepDamagedFile(const std::string& path, bool beforeSave = false);
  // Writes the header (count, Current) and one record per player. The new
  // content replaces the file whole or not at all (ReplaceFileContent: links,
  // permission bits and the old content on failure are kept); the platform's
  // file error naming path is raised on failure. A damaged file not kept yet
  // is kept first (KeepDamagedFile).
  void SaveToFile(const std::string& path);
  // Whether the roster differs from what the file held when it was read or
  // last saved (a missing file holds an empty roster).
  bool Changed() const;
  // Highest score first; equal scores keep their order. Current follows the
  // player it designated.
  void SortByScore();

  std::int32_t Current = 0;
  // The name under which a save kept the file it wrote over; empty when no
  // file had to be kept.
  std::string KeptCopy;
  // Set when a damaged file could not be kept before it was written over.
  bool KeepFailed = false;
  // Where the journal of an interrupted save was kept when it was not used
  // (FinishInterruptedSave); empty otherwise.
  std::string KeptJournal;

 private:
  void ReadFile(const std::string& path);
  // The file's bytes for the roster as it is now.
  std::vector<std::uint8_t> Content() const;

  std::vector<std::unique_ptr<TKid>> Players;
  // The bytes of the roster as last read or saved.
  std::vector<std::uint8_t> Stored = Content();
  // Set by a load that could not read the file whole and sound.
  bool KeepBeforeSave = false;
};
