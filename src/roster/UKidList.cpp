#include "UKidList.h"

#include <algorithm>

#include "FileSave.h"
#include "SysUtils.h"

namespace {

constexpr std::int64_t kHeaderSize = 8;

// How many records to read: the count the header announces, or every whole
// record the file holds when that count cannot be right (negative, or more
// than there are).
std::int64_t RecordsToRead(std::int32_t announced, std::int64_t fileSize) {
  if (fileSize < kHeaderSize) return 0;
  const std::int64_t whole = (fileSize - kHeaderSize) / static_cast<std::int64_t>(kKidRecordSize);
  return announced < 0 ? whole : std::min<std::int64_t>(announced, whole);
}

// Whether the file is exactly a header and the records it announces.
bool IsWhole(std::int32_t announced, std::int64_t fileSize) {
  return announced >= 0 && fileSize == kHeaderSize + announced * static_cast<std::int64_t>(kKidRecordSize);
}

}  // namespace

void TKidList::SelectPlayer(const std::string& name) {
  const std::string wanted = UpperCase(name);
  for (int i = 0; i < Count(); ++i) {
    if (UpperCase(Items(i).Name) == wanted) {
      Current = i;
      return;
    }
  }
  Players.push_back(std::make_unique<TKid>(name));
  Current = Count() - 1;
}

void TKidList::LoadFromFile(const std::string& path) {
  try {
    ReadFile(path);
  } catch (...) {
    Stored = Content();
    throw;
  }
  Stored = Content();
}

void TKidList::ReadFile(const std::string& path) {
  // A save killed while it wrote into the file itself is completed first;
  // when it cannot be, the file may be half old, half new: unreadable.
  try {
    KeptJournal = FinishInterruptedSave(path);
  } catch (const Exception&) {
    Players.clear();
    KeepBeforeSave = true;
    throw;
  }
  if (!FileExists(path)) return;
  Players.clear();
  // Until the file has been read whole and found sound, it is kept before a
  // save writes over it.
  KeepBeforeSave = true;
  TFileStream file(path, TFileMode::OpenRead);
  const std::int64_t size = file.Size();
  // A roster is read whole into memory: a huge file is not one.
  if (size > kMaxWholeFileSize) throw EFOpenError(path);
  if (size == 0) {
    KeepBeforeSave = false;  // nothing in it to lose
    return;
  }
  if (size < kHeaderSize) return;
  const std::int32_t count = file.ReadI32();
  const std::int32_t storedCurrent = file.ReadI32();
  const std::int64_t records = RecordsToRead(count, size);
  for (std::int64_t i = 0; i < records; ++i) {
    auto kid = std::make_unique<TKid>(std::string());
    kid->ReadFrom(file);
    Players.push_back(std::move(kid));
  }
  if (storedCurrent >= 0 && storedCurrent < Count()) Current = storedCurrent;
  KeepBeforeSave = !IsWhole(count, size);
}

std::vector<std::uint8_t> TKidList::Content() const {
  TMemoryStream content;
  content.WriteI32(Count());
  content.WriteI32(Current);
  for (const auto& kid : Players) kid->WriteTo(content);
  return content.Data();
}

bool TKidList::Changed() const { return Content() != Stored; }

void TKidList::SaveToFile(const std::string& path) {
  std::vector<std::uint8_t> content = Content();
  KeepDamagedFile(path, true);
  ReplaceFileContent(path, content);
  Stored = std::move(content);
}

void TKidList::KeepDamagedFile(const std::string& path, bool beforeSave) {
  if (!KeepBeforeSave) return;
  if (!FileExists(path)) {
    KeepBeforeSave = false;
    return;
  }
  try {
    KeptCopy = KeepFileAside(path, beforeSave);
    KeepBeforeSave = false;
  } catch (const Exception&) {
    // Only the bytes that could not be read are lost when the file is
    // written over: the caller says that the file could not be kept. Until a
    // save, the file stays in its place (it may yet be moved aside then).
    KeepFailed = true;
    KeepBeforeSave = !beforeSave;
  }
}

void TKidList::SortByScore() {
  if (Count() < 2) return;
  const TKid* current = (Current >= 0 && Current < Count()) ? Players[static_cast<std::size_t>(Current)].get()
                                                            : nullptr;
  std::stable_sort(Players.begin(), Players.end(),
                   [](const std::unique_ptr<TKid>& a, const std::unique_ptr<TKid>& b) { return a->Score > b->Score; });
  if (!current) return;
  for (int i = 0; i < Count(); ++i)
    if (Players[static_cast<std::size_t>(i)].get() == current) Current = i;
}
