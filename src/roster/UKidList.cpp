#include "UKidList.h"

#include <algorithm>
#include <cstdio>

#include "SysUtils.h"

namespace {

constexpr std::int64_t kHeaderSize = 8;

// How many whole records follow the header, at most the count it announces.
std::int64_t RecordsPresent(std::int32_t announced, std::int64_t fileSize) {
  if (announced <= 0 || fileSize < kHeaderSize) return 0;
  const std::int64_t whole = (fileSize - kHeaderSize) / static_cast<std::int64_t>(kKidRecordSize);
  return std::min<std::int64_t>(announced, whole);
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
  if (!FileExists(path)) return;
  Players.clear();
  TFileStream file(path, TFileMode::OpenRead);
  const std::int64_t size = file.Size();
  if (size < kHeaderSize) return;
  const std::int32_t count = file.ReadI32();
  const std::int32_t storedCurrent = file.ReadI32();
  const std::int64_t present = RecordsPresent(count, size);
  for (std::int64_t i = 0; i < present; ++i) {
    auto kid = std::make_unique<TKid>(std::string());
    kid->ReadFrom(file);
    Players.push_back(std::move(kid));
  }
  if (storedCurrent >= 0 && storedCurrent < Count()) Current = storedCurrent;
}

void TKidList::SaveToFile(const std::string& path) const {
  const std::string temporary = path + ".tmp";
  try {
    TFileStream file(temporary, TFileMode::Create);
    file.WriteI32(Count());
    file.WriteI32(Current);
    for (const auto& kid : Players) kid->WriteTo(file);
    file.Close();
    if (!RenameFile(temporary, path)) throw EFCreateError(path);
  } catch (...) {
    std::remove(temporary.c_str());
    throw;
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
