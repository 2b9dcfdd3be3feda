/*
 * Gives streams exact-count and little-endian number access, and splits text into lines. The
 * number helpers go through ReadBuffer and WriteBuffer, which turn a short count from the virtual
 * Read or Write into an exception, so file and memory streams fail alike. A file stream opens
 * through OpenRegularFile and holds its FILE until Close or destruction; only Close commits what
 * was written. LoadFromFile gets its bytes from ReadWholeFile, which uses a file stream, and hands
 * them to SetText.
 */
#include "Classes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "FileCommit.h"
#include "SysUtils.h"

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  if (count != 0 && Read(buffer, count) != count) throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, std::size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError();
}

std::uint8_t TStream::ReadU8() {
  std::uint8_t b;
  ReadBuffer(&b, 1);
  return b;
}

std::uint16_t TStream::ReadU16() {
  std::uint8_t b[2];
  ReadBuffer(b, 2);
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t TStream::ReadU32() {
  std::uint8_t b[4];
  ReadBuffer(b, 4);
  // Each byte is widened before the shift: as a plain int, a top byte of 0x80 or more shifted by
  // 24 would reach the sign bit.
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void TStream::WriteU8(std::uint8_t v) { WriteBuffer(&v, 1); }

void TStream::WriteU16(std::uint16_t v) {
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  WriteBuffer(b, 2);
}

void TStream::WriteU32(std::uint32_t v) {
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
  WriteBuffer(b, 4);
}

namespace {

// Opens a file by name without ever blocking: a named pipe without a writer
// (or a device) would hold open() forever. Only a regular file is accepted;
// anything else gives -1 as a failed open does.
int OpenRegularFile(const std::string& fileName, int flags) {
  const int fd = ::open(fileName.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st {};
  // Asks about the open descriptor, not the name, so the answer holds for the very file opened
  // even if the name is replaced meanwhile.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // A regular file never blocks: reads and writes go on in the normal mode.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : Name(fileName) {
  if (mode == TFileMode::OpenRead) {
    const int fd = OpenRegularFile(fileName, O_RDONLY);
    if (fd < 0 || !(File = fdopen(fd, "rb"))) {
      // Until fdopen succeeds the descriptor has no other owner; afterwards fclose closes it.
      if (fd >= 0) ::close(fd);
      throw EFOpenError(fileName);
    }
  } else {
    // Truncated only once it is known to be a regular file.
    const int fd = OpenRegularFile(fileName, O_WRONLY | O_CREAT);
    // fdopen with "wb" does not empty the file as fopen would, hence the ftruncate.
    if (fd < 0 || ftruncate(fd, 0) != 0 || !(File = fdopen(fd, "wb"))) {
      if (fd >= 0) ::close(fd);
      throw EFCreateError(fileName);
    }
    Writing = true;
  }
}

TFileStream::~TFileStream() {
  // A failed last write goes unnoticed here and nothing is committed, so a writer must call Close
  // to learn that its file is complete.
  if (File) std::fclose(File);
}

void TFileStream::Flush() {
  if (File && std::fflush(File) != 0) throw EWriteError();
}

void TFileStream::Close() {
  if (!File) return;
  // Both results are gathered before throwing, so the file is closed and File is null even after a
  // failed flush; a later Close or the destructor then does nothing.
  const bool ok = std::fflush(File) == 0;
  const bool closed = std::fclose(File) == 0;
  File = nullptr;
  if (!ok || !closed) throw EWriteError();
  if (Writing) CommitFile(Name);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count) {
  return File ? std::fread(buffer, 1, count, File) : 0;
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count) {
  return File ? std::fwrite(buffer, 1, count, File) : 0;
}

std::int64_t TFileStream::Position() const { return File ? std::ftell(File) : 0; }

void TFileStream::SetPosition(std::int64_t position) {
  if (File) std::fseek(File, static_cast<long>(position), SEEK_SET);
}

std::int64_t TFileStream::Size() const {
  if (!File) return 0;
  // Bytes still in the FILE buffer are not yet part of the size fstat reports.
  std::fflush(File);
  struct stat st {};
  return fstat(fileno(File), &st) == 0 ? st.st_size : 0;
}

TMemoryStream::TMemoryStream(const void* data, std::size_t size)
    : Bytes(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size) {}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  const std::int64_t left = Size() - Pos;
  if (left <= 0) return 0;
  const std::size_t n = std::min<std::size_t>(count, static_cast<std::size_t>(left));
  std::memcpy(buffer, Bytes.data() + Pos, n);
  Pos += static_cast<std::int64_t>(n);
  return n;
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count) {
  // Grows only by what passes the end: with 10 bytes, position 8 and a count of 4, the size
  // becomes 12 and bytes 8 and 9 are overwritten.
  if (Pos + static_cast<std::int64_t>(count) > Size()) Bytes.resize(static_cast<std::size_t>(Pos) + count);
  std::memcpy(Bytes.data() + Pos, buffer, count);
  Pos += static_cast<std::int64_t>(count);
  return count;
}

void TMemoryStream::SetPosition(std::int64_t position) {
  Pos = std::clamp<std::int64_t>(position, 0, Size());
}

bool FileExists(const std::string& fileName) {
  struct stat st {};
  // Also true for a pipe or a device, which TFileStream then refuses to open.
  return stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName) {
  TFileStream stream(fileName, TFileMode::OpenRead);
  const std::int64_t size = stream.Size();
  // Checked before the vector is made, so an oversized file costs no memory.
  if (size > kMaxWholeFileSize) throw EFOpenError(fileName);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

void TStringList::LoadFromFile(const std::string& fileName) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
  SetText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TStringList::SetText(std::string_view text) {
  Lines.clear();
  // Without a zero byte find gives npos, the largest value, and min falls back to the text's size.
  const std::size_t end = std::min(text.find('\0'), text.size());
  std::size_t i = 0;
  while (i < end) {
    std::size_t j = i;
    while (j < end && text[j] != '\r' && text[j] != '\n') ++j;
    Lines.emplace_back(text.substr(i, j - i));
    // CR and then LF are skipped in one pass, so CR LF counts once: "a\r\n\nb" gives "a", "" and
    // "b".
    if (j < end && text[j] == '\r') ++j;
    if (j < end && text[j] == '\n') ++j;
    i = j;
  }
}

const std::string& TStringList::Strings(int index) const {
  if (index < 0 || index >= Count()) throw EStringListError(index);
  return Lines[static_cast<std::size_t>(index)];
}
