#pragma once
// A file that one program appends to while another may replace it whole (the
// answer record: the game adds lines, forgetting a child rewrites it). Both
// take the file's exclusive lock (flock) around what they do, so that no line
// appended while a replacement is being made is lost with the old file.
#include <cstdint>
#include <string>
#include <string_view>

class TSharedFile {
 public:
  enum class TMode { Read, Append };

  // Opens fileName (the file a link leads to) without waiting for anything
  // (a named pipe in its place never stalls the program): for reading, or
  // for appending and reading, made when missing. Anything but a regular file
  // is refused. Raises EFOpenError (Read) or EFCreateError (Append) naming
  // fileName.
  TSharedFile(const std::string& fileName, TMode mode);
  ~TSharedFile();
  TSharedFile(const TSharedFile&) = delete;
  TSharedFile& operator=(const TSharedFile&) = delete;

  // Waits for the file's lock, held until this object goes. False when the
  // name no longer leads to the file opened (it was replaced meanwhile): the
  // caller opens the name again.
  bool Lock();

  std::uint64_t Size() const;
  // The bytes from offset to the end. Raises EReadError.
  std::string ReadFrom(std::uint64_t offset) const;
  // At most most bytes from offset (fewer at the end). Raises EReadError.
  std::string ReadFrom(std::uint64_t offset, std::size_t most) const;
  // The last byte, or -1 when the file is empty.
  int LastByte() const;
  // Writes text at the end, whole. Raises Exception "Cannot write file NAME. "
  // and the system's text.
  void Append(std::string_view text);

 private:
  std::string Name;
  int Fd = -1;
};
