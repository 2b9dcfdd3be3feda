#pragma once
// Streams and string lists of the run-time library.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A sequence of bytes with a position. Multi-byte numbers are little-endian.
class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to count bytes; returns how many were read.
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
  virtual std::int64_t Position() const = 0;
  // Moves to an absolute position (clamped to 0 .. Size for reading streams).
  virtual void SetPosition(std::int64_t position) = 0;
  virtual std::int64_t Size() const = 0;

  // Reads exactly count bytes or throws EReadError ("Stream read error").
  void ReadBuffer(void* buffer, std::size_t count);
  // Writes exactly count bytes or throws EWriteError ("Stream write error").
  void WriteBuffer(const void* buffer, std::size_t count);
  std::int64_t Remaining() const { return Size() - Position(); }

  std::uint8_t ReadU8();
  std::uint16_t ReadU16();
  std::uint32_t ReadU32();
  std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
  void WriteU8(std::uint8_t v);
  void WriteU16(std::uint16_t v);
  void WriteU32(std::uint32_t v);
  void WriteI32(std::int32_t v) { WriteU32(static_cast<std::uint32_t>(v)); }
};

enum class TFileMode {
  OpenRead,   // existing file, reading only
  Create,     // create, or truncate an existing file, for writing
};

// A file opened by name. Throws EFOpenError ("Cannot open file %s") when an
// existing file cannot be opened, EFCreateError when one cannot be created.
// Only regular files are opened, and opening never waits: a named pipe, a
// device or a folder in the file's place is refused with the same errors.
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& fileName, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Position() const override;
  void SetPosition(std::int64_t position) override;
  std::int64_t Size() const override;
  // Writes what is buffered to the file; throws EWriteError when it cannot.
  void Flush();
  // Flushes and closes; throws EWriteError when buffered bytes cannot be
  // written. A file written whole is then committed (FileCommit.h).
  void Close();

 private:
  std::FILE* File = nullptr;
  std::string Name;
  bool Writing = false;
};

// Bytes in memory: a copy of a buffer to read, or an empty stream to write.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)) {}
  TMemoryStream(const void* data, std::size_t size);

  std::size_t Read(void* buffer, std::size_t count) override;
  std::size_t Write(const void* buffer, std::size_t count) override;
  std::int64_t Position() const override { return Pos; }
  void SetPosition(std::int64_t position) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(Bytes.size()); }
  const std::vector<std::uint8_t>& Data() const { return Bytes; }

 private:
  std::vector<std::uint8_t> Bytes;
  std::int64_t Pos = 0;
};

bool FileExists(const std::string& fileName);

// The largest file read whole into memory (text lists, pictures): far above
// any file of the game, and small enough that a stray huge file cannot
// exhaust memory.
constexpr std::int64_t kMaxWholeFileSize = 64 * 1024 * 1024;
// Every byte of a file. EFOpenError when it cannot be opened, is no regular
// file, or is bigger than kMaxWholeFileSize; EReadError when it is cut short
// while being read.
std::vector<std::uint8_t> ReadWholeFile(const std::string& fileName);

// Lines of 8-bit text. A line ends at CR, LF or CR LF; a zero byte ends the
// text; a line end at the very end adds no empty line.
class TStringList {
 public:
  void LoadFromFile(const std::string& fileName);
  void SetText(std::string_view text);
  int Count() const { return static_cast<int>(Lines.size()); }
  // Line index, or EStringListError ("List index out of bounds (%d)").
  const std::string& Strings(int index) const;
  void Add(std::string line) { Lines.push_back(std::move(line)); }
  void Clear() { Lines.clear(); }
  const std::vector<std::string>& Items() const { return Lines; }

 private:
  std::vector<std::string> Lines;
};
