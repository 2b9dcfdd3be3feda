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

  // Replaces the roster by the file's content when the file exists; a missing
  // file changes nothing. A damaged file is read as far as it makes sense:
  // complete records only, never more than the header's count, names cut at
  // 16; a stored Current outside the loaded players leaves Current as it was.
  // Raises the platform's open error when the file exists but cannot be read
  // (the roster is then empty).
  void LoadFromFile(const std::string& path);
  // Writes the header (count, Current) and one record per player. The bytes go
  // to a temporary file in the same folder, which replaces the target only once
  // complete: on failure the old file stays, the temporary file is removed and
  // the platform's file error is raised.
  void SaveToFile(const std::string& path) const;
  // Highest score first; equal scores keep their order. Current follows the
  // player it designated.
  void SortByScore();

  std::int32_t Current = 0;

 private:
  std::vector<std::unique_ptr<TKid>> Players;
};
