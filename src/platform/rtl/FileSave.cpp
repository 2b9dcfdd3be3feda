#include "FileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "Classes.h"
#include "FileCommit.h"
#include "SaveJournal.h"
#include "SysUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kMaxKeptCopies = 9999;
// The name of a temporary file: the file's name, this mark, the id of the
// process writing it, '-' and mkstemp's six random characters.
constexpr const char* kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryRandomChars = 6;

// Closes a descriptor when it goes out of scope.
class TDescriptor {
 public:
  explicit TDescriptor(int fd = -1) : Fd(fd) {}
  ~TDescriptor() {
    if (Fd >= 0) ::close(Fd);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Get() const { return Fd; }
  bool Valid() const { return Fd >= 0; }
  // Closes now; false when the close reported an error (a lost write).
  bool Close() {
    const int fd = Fd;
    Fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int Fd;
};

// The file a name finally leads to, following symbolic links (a link to a
// file that does not exist yet leads to where that file would be). Empty
// when the links go round in circles.
std::string FollowLinks(const std::string& fileName) {
  fs::path path(fileName);
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path.string();
    std::error_code error;
    const fs::path next = fs::read_symlink(path, error);
    if (error) return "";
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return "";
}

std::string FolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Flushes the folder's entries (a rename or a new name) to the disk. A file
// system that cannot flush folders says so with EINVAL: nothing to do there.
bool SyncFolder(const std::string& folder) {
  TDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) return false;
  return ::fsync(dir.Get()) == 0 || errno == EINVAL;
}

mode_t ModeForNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// A new temporary file beside target (see kTemporaryMark), opened; its name
// goes to temporary. -1 (errno set) when it cannot be made.
int MakeTemporary(const std::string& target, std::string& temporary) {
  temporary = target + kTemporaryMark + std::to_string(::getpid()) + '-' + std::string(kTemporaryRandomChars, 'X');
  return ::mkostemp(temporary.data(), O_CLOEXEC);
}

// The process that wrote a temporary file of target's, from its name; 0 when
// the name is no such temporary file's.
pid_t WriterOfTemporary(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() + kTemporaryRandomChars + 1 || name.compare(0, prefix.size(), prefix) != 0)
    return 0;
  const std::size_t dash = name.size() - kTemporaryRandomChars - 1;
  if (name[dash] != '-') return 0;
  long pid = 0;
  for (std::size_t i = prefix.size(); i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9' || pid > 99999999) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return static_cast<pid_t>(pid);
}

// Whether the process may still be writing: another process that exists (or
// that this one may not ask about). This process makes one save at a time.
bool MayStillWrite(pid_t pid) {
  if (pid == ::getpid()) return false;
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Removes temporary files that saves of this file left when they were killed:
// names of the temporary pattern, regular files of this user, written by a
// process that has ended. A temporary file of a process that still runs is
// never touched: it may be a save in progress.
void RemoveStaleTemporaries(const std::string& target) {
  const std::string prefix = fs::path(target).filename().string() + kTemporaryMark;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(FolderOf(target), error)) {
    const pid_t writer = WriterOfTemporary(entry.path().filename().string(), prefix);
    if (writer <= 0 || MayStillWrite(writer)) continue;
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    ::unlink(entry.path().c_str());
  }
}

// The whole content of an open regular file of at most kMaxWholeFileSize
// bytes; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadAll(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxWholeFileSize) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

// Moves the journal of target aside; the name it was kept under (the
// journal's own when it could not be moved: it is then said again).
std::string KeepJournalAside(const std::string& target) {
  std::string kept = KeepSaveJournalAside(target);
  return kept.empty() ? "(" + target + ")" : kept;
}

// Writes into the file itself. Room for the whole content is reserved first,
// so a full disk fails before anything of the old content is overwritten.
bool WriteInPlace(int fd, const std::vector<std::uint8_t>& bytes) {
  const off_t size = static_cast<off_t>(bytes.size());
  if (size > 0 && ::posix_fallocate(fd, 0, size) != 0) return false;
  return WriteAll(fd, bytes.data(), bytes.size()) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
}

// The save for a folder that takes no new file: into the file itself, the
// new content kept first in the file's journal so that a kill half-way is
// mended at the next start (FinishInterruptedSave). Refused without a
// journal, and for a file of several names (a kept copy would change too).
bool SaveInPlace(const std::string& target, int fd, std::uint64_t links, mode_t oldMode, mode_t mode,
                 const std::vector<std::uint8_t>& bytes) {
  if (links > 1) return false;
  const TDescriptor reader(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  const auto oldBytes = ReadAll(reader.Get());
  if (!oldBytes || !WriteSaveJournal(target, *oldBytes, bytes)) return false;
  if (oldMode != mode) ::fchmod(fd, mode);
  return WriteInPlace(fd, bytes);
}

bool CopyFile(int from, int to) {
  std::vector<std::uint8_t> buffer(1 << 16);
  off_t at = 0;
  while (true) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return ::fsync(to) == 0;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(n - done), at + done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
    at += n;
  }
}

enum class TKeepResult { Kept, NameTaken, Failed };

bool NameTaken(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0;
}

// A copy, byte for byte and with the permission bits, written under a
// temporary name and given the new name only when complete: a kill during
// the copy leaves no cut copy under that name (the next save removes the
// temporary file).
TKeepResult KeepByCopy(int source, mode_t mode, const std::string& target, const std::string& name) {
  std::string temporary;
  TDescriptor copy(MakeTemporary(target, temporary));
  if (!copy.Valid()) return TKeepResult::Failed;
  ::fchmod(copy.Get(), mode);
  TKeepResult result = TKeepResult::Failed;
  if (!CopyFile(source, copy.Get()) || !copy.Close()) {
    result = TKeepResult::Failed;
  } else if (NameTaken(name)) {
    result = TKeepResult::NameTaken;
  } else if (::rename(temporary.c_str(), name.c_str()) == 0) {
    return TKeepResult::Kept;
  }
  ::unlink(temporary.c_str());
  return result;
}

// The file gets a second name: nothing is copied, and the save that follows
// puts a new file in place of the old name. Where the file system has no
// second names, a readable file is copied and an unreadable one moved to the
// new name (never over an existing one).
TKeepResult KeepUnderName(const std::string& target, int source, mode_t mode, const std::string& name, bool mayMove) {
  if (::link(target.c_str(), name.c_str()) == 0) return TKeepResult::Kept;
  if (errno == EEXIST || NameTaken(name)) return TKeepResult::NameTaken;
  if (source >= 0) return KeepByCopy(source, mode, target, name);
  if (!mayMove) return TKeepResult::Failed;
  return ::rename(target.c_str(), name.c_str()) == 0 ? TKeepResult::Kept : TKeepResult::Failed;
}

// Whether a kept copy holds the file's content already: the same file under a
// second name, or the same bytes.
bool HoldsSameContent(int source, const struct stat& st, const std::string& copy) {
  struct stat kept {};
  if (::lstat(copy.c_str(), &kept) != 0 || !S_ISREG(kept.st_mode)) return false;
  if (kept.st_dev == st.st_dev && kept.st_ino == st.st_ino) return true;
  if (source < 0 || kept.st_size != st.st_size) return false;
  const TDescriptor copyFd(::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  const auto a = ReadAll(source);
  const auto b = ReadAll(copyFd.Get());
  return a && b && *a == *b;
}

}  // namespace

void ReplaceFileContent(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
  TFileReplacement replacement(fileName);
  replacement.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  replacement.Commit();
}

std::string FinishInterruptedSave(const std::string& fileName) {
  const std::string target = FollowLinks(fileName);
  if (target.empty() || !HasSaveJournal(target)) return {};
  const auto journal = ReadSaveJournal(target);
  if (!journal) return KeepJournalAside(target);
  TDescriptor fd(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (!fd.Valid() && errno != ENOENT) throw EFOpenError(fileName);
  // The file has gone, or has been replaced by something else since.
  if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return KeepJournalAside(target);
  const auto content = ReadAll(fd.Get());
  if (!content) throw EFOpenError(fileName);
  if (*content == journal->New) {
    RemoveSaveJournal(target);
    return {};
  }
  // Only over what the interrupted save saw (or what it left half-way): the
  // file may have been saved since, and the journal is then older than it.
  if (!IsOldNewOrMix(*content, journal->Old, journal->New)) return KeepJournalAside(target);
  if (!WriteInPlace(fd.Get(), journal->New) || !fd.Close()) throw EFOpenError(fileName);
  RemoveSaveJournal(target);
  CommitFile(fileName);
  return {};
}

std::string KeepFileAside(const std::string& fileName, bool mayMove) {
  const std::string target = FollowLinks(fileName);
  if (target.empty()) throw EFCreateError(fileName);
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) throw EFCreateError(fileName);
  if (!S_ISREG(st.st_mode)) return "";
  TDescriptor source(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  for (int number = 1; number <= kMaxKeptCopies; ++number) {
    const std::string name = target + ".bak" + std::to_string(number);
    const TKeepResult result =
        KeepUnderName(target, source.Get(), static_cast<mode_t>(st.st_mode & 0777), name, mayMove);
    if (result == TKeepResult::NameTaken) {
      if (HoldsSameContent(source.Get(), st, name)) return name;
      continue;
    }
    if (result == TKeepResult::Failed || !SyncFolder(FolderOf(target))) throw EFCreateError(name);
    CommitFile(name);
    return name;
  }
  throw EFCreateError(target + ".bak");
}

TFileReplacement::TFileReplacement(const std::string& fileName) : FileName(fileName), Target(FollowLinks(fileName)) {
  if (Target.empty()) throw EFCreateError(fileName);
  struct stat st {};
  const bool exists = ::stat(Target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) throw EFCreateError(fileName);
  if (exists) {
    // An existing file the user may not write stays as it is.
    Existing = ::open(Target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (Existing < 0) throw EFCreateError(fileName);
    Links = st.st_nlink;
    OldMode = st.st_mode & 07777;
  }
  // The file's mode, but the owner may always read what the game wrote.
  Mode = exists ? (OldMode | S_IRUSR) : ModeForNewFile();
  RemoveStaleTemporaries(Target);
  Fd = MakeTemporary(Target, Temporary);
  if (Fd >= 0) {
    // A file system without permission bits refuses to change them; the
    // content is what must be saved.
    ::fchmod(Fd, Mode);
    return;
  }
  // A folder that takes no new file: the content is gathered, to be written
  // into the existing file itself.
  const bool folderRefused = errno == EACCES || errno == EPERM;
  Temporary.clear();
  if (folderRefused && exists) return;
  if (Existing >= 0) ::close(Existing);
  throw EFCreateError(fileName);
}

TFileReplacement::~TFileReplacement() {
  if (Fd >= 0) ::close(Fd);
  if (Existing >= 0) ::close(Existing);
  if (!Committed && !Temporary.empty()) ::unlink(Temporary.c_str());
}

void TFileReplacement::Write(std::string_view bytes) {
  if (Temporary.empty()) {
    Gathered.insert(Gathered.end(), bytes.begin(), bytes.end());
    return;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(Fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EFCreateError(FileName);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool TFileReplacement::RenameTemporary() {
  const int fd = std::exchange(Fd, -1);
  const bool written = ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || ::rename(Temporary.c_str(), Target.c_str()) != 0) return false;
  Committed = true;
  return true;
}

void TFileReplacement::Commit() {
  const bool saved = Temporary.empty() ? SaveInPlace(Target, Existing, Links, OldMode, Mode, Gathered)
                                       : RenameTemporary();
  const int existing = std::exchange(Existing, -1);
  if (!saved || (existing >= 0 && ::close(existing) != 0) || !SyncFolder(FolderOf(Target)))
    throw EFCreateError(FileName);
  // Whatever an interrupted save had kept is older than this content.
  RemoveSaveJournal(Target);
  CommitFile(FileName);
}
