#include "URecordForget.h"

#include <vector>

#include "Classes.h"
#include "FileSave.h"
#include "SharedFile.h"
#include "SysUtils.h"
#include "URecordFields.h"

namespace {

bool IsChildLine(std::string_view line, const std::string& wanted) {
  const std::vector<std::string> fields = SplitCsvLine(line);
  return IsRecordWidth(fields.size()) && fields[0] != "id" && UpperCase(NameOfField(fields[kNameColumn])) == wanted;
}

// Times the record may be replaced by someone else while it is being read.
constexpr int kMaxRereads = 10;

}  // namespace

std::string WithoutChild(std::string_view text, std::string_view name, std::size_t& removed) {
  const std::string wanted = UpperCase(name);
  std::string kept;
  kept.reserve(text.size());
  while (!text.empty()) {
    const std::size_t cut = text.find('\n');
    const std::size_t length = cut == std::string_view::npos ? text.size() : cut + 1;
    const std::string_view line = text.substr(0, length);
    const std::string_view bare = line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
    if (IsChildLine(bare, wanted)) ++removed;
    else kept += line;
    text.remove_prefix(length);
  }
  return kept;
}

namespace {

constexpr std::size_t kChunkBytes = 1 << 20;

// Sifts the file's whole lines from the start into kept, a chunk at a time,
// so that a record of millions of lines is never held whole. Returns how far
// it read: up to the end of the last whole line found.
std::uint64_t SiftWholeLines(const TSharedFile& file, std::string_view name, TFileReplacement& kept,
                             std::size_t& removed) {
  std::uint64_t sifted = 0;
  std::string pending;  // the start of a line the chunk before ended in
  for (;;) {
    const std::string chunk = file.ReadFrom(sifted + pending.size(), kChunkBytes);
    if (chunk.empty()) return sifted;
    pending += chunk;
    const std::size_t end = pending.rfind('\n');
    if (end == std::string::npos) continue;
    kept.Write(WithoutChild(std::string_view(pending).substr(0, end + 1), name, removed));
    sifted += end + 1;
    pending.erase(0, end + 1);
  }
}

}  // namespace

std::size_t ForgetChild(const std::string& fileName, std::string_view name) {
  if (!FileExists(fileName)) return 0;
  for (int attempt = 0; attempt < kMaxRereads; ++attempt) {
    // The record is read and sifted while the game may go on appending to
    // it: only its whole lines, without waiting for anyone.
    TSharedFile file(fileName, TSharedFile::TMode::Read);
    TFileReplacement kept(fileName);
    std::size_t removed = 0;
    const std::uint64_t sifted = SiftWholeLines(file, name, kept, removed);
    // Then, under the lock every append takes, what arrived meanwhile is
    // sifted too, and the new record takes the old one's place before any
    // further line can be appended to the old one.
    if (!file.Lock() || file.Size() < sifted) continue;
    kept.Write(WithoutChild(file.ReadFrom(sifted), name, removed));
    if (removed > 0) kept.Commit();
    return removed;
  }
  throw EFOpenError(fileName);
}
