/*
 * Stores, checks and retires the record that lets an interrupted in-place save be finished. Each
 * public function except the byte comparison makes the target path absolute and hashes it into a
 * journal name, so a writer and a later reader meet at the same file without any state in memory.
 * Writing builds the whole record, flushes it under a temporary name and renames it; reading hands
 * out contents only after sizes, path and check agree.
 */
#include "SaveJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Classes.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'N', 'B', 'S', 'K'};
constexpr std::uint32_t kMaxPathLength = 4096;
// 4 + 4 + 8 + 8 + 8 = 32 bytes, so the path starts at offset 32; the offsets in ReadSaveJournal
// depend on this layout.
constexpr std::size_t kFixedSize = sizeof kMagic + 4 + 8 + 8 + 8;
constexpr int kMaxKeptJournals = 999;

// Takes the running hash as an argument, so that several pieces can be chained into one check.
std::uint64_t Fnv1a(std::uint64_t hash, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  return hash;
}

// The check of a journal: the hash of its lengths, its path and its contents.
std::uint64_t CheckOf(const std::string& path, const std::vector<std::uint8_t>& oldBytes,
                      const std::vector<std::uint8_t>& newBytes) {
  std::uint64_t hash = 14695981039346656037ull;
  // Hashing the lengths first ties down the boundaries: old "ab" with new "c" and old "a" with new
  // "bc" join to the same bytes but give different checks.
  for (const std::uint64_t length : {static_cast<std::uint64_t>(path.size()), static_cast<std::uint64_t>(oldBytes.size()),
                                     static_cast<std::uint64_t>(newBytes.size())}) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(length >> (8 * i));
    hash = Fnv1a(hash, bytes, sizeof bytes);
  }
  hash = Fnv1a(hash, reinterpret_cast<const std::uint8_t*>(path.data()), path.size());
  hash = Fnv1a(hash, oldBytes.data(), oldBytes.size());
  return Fnv1a(hash, newBytes.data(), newBytes.size());
}

// $XDG_CACHE_HOME/numbrina, or $HOME/.cache/numbrina; empty without either.
fs::path JournalFolder() {
  // A relative value is passed over. The same environment must hold at the next start, or the
  // journal is looked for in another folder.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return fs::path(cache) / "numbrina";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return fs::path(home) / ".cache" / "numbrina";
  return {};
}

// Works on the text of the path and resolves no links, so callers must pass the same resolved path
// each time to reach the same journal.
std::string AbsolutePath(const std::string& target) {
  std::error_code error;
  const fs::path absolute = fs::absolute(target, error);
  return error ? target : absolute.lexically_normal().string();
}

// The journal's name: a 64-bit FNV-1a hash of the file's absolute path.
fs::path JournalOf(const std::string& absolute) {
  const fs::path folder = JournalFolder();
  if (folder.empty()) return {};
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : absolute) hash = (hash ^ c) * 1099511628211ull;
  static const char* digits = "0123456789abcdef";
  std::string name = "save-";
  // Goes from the top four bits down, giving 16 digits with leading zeros kept.
  for (int shift = 60; shift >= 0; shift -= 4) name += digits[(hash >> shift) & 0xF];
  return folder / (name + ".journal");
}

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t GetLittleEndian(const std::vector<std::uint8_t>& in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  // Starts at the highest byte: 2C 01 00 00 gives 0x12C, which is 300.
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[at + static_cast<std::size_t>(i)];
  return value;
}

// Continues after short writes and interrupted calls; true means that the data has also been
// flushed.
bool WriteAllAndSync(int fd, const std::vector<std::uint8_t>& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0;
}

// The whole file, when it is a regular file of at most limit bytes.
std::optional<std::vector<std::uint8_t>> ReadSmallFile(const fs::path& path, std::uint64_t limit) {
  // O_NOFOLLOW refuses a link under the journal's name, and O_NONBLOCK keeps a pipe there from
  // blocking the open before its type is checked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::vector<std::uint8_t>> content;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= limit) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // A file that shrank while being read yields nothing rather than a partial record.
    if (done == bytes.size()) content = std::move(bytes);
  }
  ::close(fd);
  return content;
}

}  // namespace

bool WriteSaveJournal(const std::string& target, const std::vector<std::uint8_t>& oldBytes,
                      const std::vector<std::uint8_t>& bytes) {
  const std::string absolute = AbsolutePath(target);
  const fs::path journal = JournalOf(absolute);
  // The reader's size limit allows for a path of this length at most.
  if (journal.empty() || absolute.size() > kMaxPathLength) return false;
  std::error_code error;
  fs::create_directories(journal.parent_path(), error);
  if (error) return false;

  std::vector<std::uint8_t> record(kMagic, kMagic + sizeof kMagic);
  PutLittleEndian(record, absolute.size(), 4);
  PutLittleEndian(record, oldBytes.size(), 8);
  PutLittleEndian(record, bytes.size(), 8);
  PutLittleEndian(record, CheckOf(absolute, oldBytes, bytes), 8);
  record.insert(record.end(), absolute.begin(), absolute.end());
  record.insert(record.end(), oldBytes.begin(), oldBytes.end());
  record.insert(record.end(), bytes.begin(), bytes.end());

  // Being in the journal's own folder keeps the rename within one file system; mkostemp replaces
  // the X's in this string, which later names the file to rename or remove.
  std::string temporary = journal.string() + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = WriteAllAndSync(fd, record);
  // The close comes first in the condition so that it runs even when writing failed.
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), journal.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  const int folder = ::open(journal.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename itself lasts only once the folder is flushed; EINVAL, from a file system that
  // cannot flush folders, is accepted.
  const bool synced = folder >= 0 && (::fsync(folder) == 0 || errno == EINVAL);
  if (folder >= 0) ::close(folder);
  if (!synced) ::unlink(journal.c_str());
  return synced;
}

bool HasSaveJournal(const std::string& target) {
  const fs::path journal = JournalOf(AbsolutePath(target));
  struct stat st {};
  return !journal.empty() && ::lstat(journal.c_str(), &st) == 0;
}

std::optional<TSaveJournal> ReadSaveJournal(const std::string& target) {
  const std::string absolute = AbsolutePath(target);
  const fs::path journal = JournalOf(absolute);
  if (journal.empty()) return std::nullopt;
  const auto record = ReadSmallFile(journal, kFixedSize + kMaxPathLength + 2 * kMaxWholeFileSize);
  if (!record || record->size() < kFixedSize || !std::equal(kMagic, kMagic + sizeof kMagic, record->begin()))
    return std::nullopt;
  const std::uint64_t pathLength = GetLittleEndian(*record, 4, 4);
  const std::uint64_t oldLength = GetLittleEndian(*record, 8, 8);
  const std::uint64_t newLength = GetLittleEndian(*record, 16, 8);
  const std::uint64_t check = GetLittleEndian(*record, 24, 8);
  const std::uint64_t rest = record->size() - kFixedSize;
  // Each content length is compared with the rest before the sum is taken, so that huge lengths in
  // a damaged record cannot wrap round to a matching total.
  if (pathLength != absolute.size() || oldLength > rest || newLength > rest ||
      pathLength + oldLength + newLength != rest)
    return std::nullopt;
  const auto path = record->begin() + kFixedSize;
  const auto oldAt = path + static_cast<std::ptrdiff_t>(pathLength);
  const auto newAt = oldAt + static_cast<std::ptrdiff_t>(oldLength);
  // Two paths may hash to the same journal name; the stored path tells them apart.
  if (!std::equal(path, oldAt, absolute.begin())) return std::nullopt;
  TSaveJournal content{std::vector<std::uint8_t>(oldAt, newAt), std::vector<std::uint8_t>(newAt, record->end())};
  if (CheckOf(absolute, content.Old, content.New) != check) return std::nullopt;
  return content;
}

std::string KeepSaveJournalAside(const std::string& target) {
  const fs::path journal = JournalOf(AbsolutePath(target));
  if (journal.empty()) return {};
  for (int number = 1; number <= kMaxKeptJournals; ++number) {
    const std::string name = journal.string() + ".bak" + std::to_string(number);
    struct stat st {};
    // Any existing entry, even a dangling link, takes the number. The first free number gets the
    // one rename attempt, and its failure ends the search.
    if (::lstat(name.c_str(), &st) == 0) continue;
    return ::rename(journal.c_str(), name.c_str()) == 0 ? name : std::string();
  }
  return {};
}

bool IsOldNewOrMix(const std::vector<std::uint8_t>& content, const std::vector<std::uint8_t>& oldBytes,
                   const std::vector<std::uint8_t>& newBytes) {
  const std::size_t size = content.size();
  const std::size_t longer = std::max(oldBytes.size(), newBytes.size());
  if (size != oldBytes.size() && size != newBytes.size() && size != longer) return false;
  for (std::size_t i = 0; i < size; ++i) {
    const bool asNew = i < newBytes.size() && content[i] == newBytes[i];
    // Past the old end a zero counts as old, since a lengthened file reads as zeros there. With
    // old "AB" and new "WXYZ", the content W, B, zero, Z passes, while a Q in second place fails.
    const bool asOld = i < oldBytes.size() ? content[i] == oldBytes[i] : content[i] == 0;
    if (!asNew && !asOld) return false;
  }
  return true;
}

void RemoveSaveJournal(const std::string& target) {
  const fs::path journal = JournalOf(AbsolutePath(target));
  if (!journal.empty()) ::unlink(journal.c_str());
}
