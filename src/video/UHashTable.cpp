/*
 * Keeps surface pointers in buckets picked by the exclusive-or of a name's bytes. Add and Find
 * both go through Hash, so a surface is found again only under a name that leads to the bucket it
 * was added to.
 */
#include "UHashTable.h"

#include <algorithm>

THashTable::THashTable(std::uint16_t bucketCount) : Buckets(std::max<std::uint16_t>(bucketCount, 1)) {}

std::uint16_t THashTable::Hash(const std::string& name) const {
  std::uint8_t h = 0;
  // The order of the bytes does not count: "ab" and "ba" both give 97 ^ 98 = 3 and share a bucket.
  for (char c : name) h ^= static_cast<std::uint8_t>(c);
  return static_cast<std::uint16_t>(h % Buckets.size());
}

TSurfaceDX* THashTable::Find(const std::string& name, TSurfaceDX* surface) const {
  const TBucket& bucket = Buckets[Hash(name)];
  return std::find(bucket.begin(), bucket.end(), surface) != bucket.end() ? surface : nullptr;
}

TSurfaceDX* THashTable::Add(const std::string& name, TSurfaceDX* surface) {
  if (Find(name, surface) == nullptr) Buckets[Hash(name)].push_back(surface);
  return surface;
}

void THashTable::ForEach(const std::function<void(const TBucket&)>& procedure) const {
  for (const TBucket& bucket : Buckets) procedure(bucket);
}
