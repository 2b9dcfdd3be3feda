#pragma once
// One game a play folder: a game holds its folder's lock while it runs, so
// that a second game started in the same folder (a second double click, two
// accounts sharing the folder) does not overwrite the first one's scores. The
// lock is the system's (flock on the folder itself): it leaves no file behind,
// and it goes with the process however the process ends.
#include <string>

class TPlayFolderLock {
 public:
  // Takes the lock of the folder without waiting. Held() tells whether this
  // program has it; a folder whose file system has no locks counts as held
  // (nothing can be told there).
  explicit TPlayFolderLock(const std::string& folder = ".");
  ~TPlayFolderLock();
  TPlayFolderLock(const TPlayFolderLock&) = delete;
  TPlayFolderLock& operator=(const TPlayFolderLock&) = delete;

  // False when another running program holds the folder.
  bool Held() const { return FHeld; }

 private:
  int Fd = -1;
  bool FHeld = true;
};
