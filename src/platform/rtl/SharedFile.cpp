/*
 * Holds one descriptor through which a file is read at explicit offsets and appended to. A writer
 * constructs the object, calls Lock, and on false drops it and constructs another before touching
 * the contents. Reads use pread and so neither need nor move a file position, while O_APPEND sends
 * writes to the end.
 */
#include "SharedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "SysUtils.h"

TSharedFile::TSharedFile(const std::string& fileName, TMode mode) : Name(fileName) {
  const int flags = mode == TMode::Append ? O_RDWR | O_APPEND | O_CREAT : O_RDONLY;
  // O_NONBLOCK keeps the open of a pipe from waiting for its other end; the S_ISREG test then
  // refuses it. O_CLOEXEC keeps the descriptor out of programs started later.
  Fd = ::open(fileName.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  struct stat st {};
  if (Fd < 0 || ::fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A constructor that throws gets no destructor call, so the descriptor is closed here.
    if (Fd >= 0) ::close(Fd);
    if (mode == TMode::Append) throw EFCreateError(fileName);
    throw EFOpenError(fileName);
  }
}

TSharedFile::~TSharedFile() { ::close(Fd); }

bool TSharedFile::Lock() {
  while (::flock(Fd, LOCK_EX) != 0)
    if (errno != EINTR) break;  // a file system without locks: nothing to wait for
  // The wait may outlast a replacement, leaving the lock on the old file. Equal device and inode
  // numbers show that the name still leads to the one opened.
  struct stat opened {}, named {};
  return ::fstat(Fd, &opened) == 0 && ::stat(Name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

std::uint64_t TSharedFile::Size() const {
  struct stat st {};
  return ::fstat(Fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::string TSharedFile::ReadFrom(std::uint64_t offset) const {
  const std::uint64_t size = Size();
  return offset >= size ? std::string() : ReadFrom(offset, static_cast<std::size_t>(size - offset));
}

std::string TSharedFile::ReadFrom(std::uint64_t offset, std::size_t most) const {
  std::string text;
  const std::uint64_t size = Size();
  if (offset >= size) return text;
  // The minimum is taken in 64 bits before narrowing: size 100, offset 90 and most 50 give 10
  // bytes.
  text.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size - offset, most)));
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pread(Fd, text.data() + done, text.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError();
    if (n == 0) break;  // cut shorter meanwhile
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  return text;
}

// An unsigned byte keeps 0xFF as 255, distinct from -1, which a failed read returns too.
int TSharedFile::LastByte() const {
  const std::uint64_t size = Size();
  unsigned char last = 0;
  if (size == 0 || ::pread(Fd, &last, 1, static_cast<off_t>(size - 1)) != 1) return -1;
  return last;
}

void TSharedFile::Append(std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(Fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so it is reported as EIO instead of looping forever.
    if (n <= 0) throw Exception("Cannot write file " + Name + ". " + std::strerror(n < 0 ? errno : EIO));
    done += static_cast<std::size_t>(n);
  }
}
