/*
 * Takes an exclusive flock on a folder without waiting; the open descriptor carries the lock until
 * destruction.
 */
#include "PlayFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

TPlayFolderLock::TPlayFolderLock(const std::string& folder) {
  Fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  int result;
  do {
    result = ::flock(Fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  // Only EWOULDBLOCK means another holder.
  FHeld = result == 0 || errno != EWOULDBLOCK;
}

TPlayFolderLock::~TPlayFolderLock() {
  if (Fd >= 0) ::close(Fd);
}
