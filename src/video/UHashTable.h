#pragma once
// The video device's register of the surfaces it created. A name only chooses
// a bucket; the table answers whether a given surface object is registered, not
// which surface bears a name. Surfaces are held, never owned.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TSurfaceDX;

class THashTable {
 public:
  using TBucket = std::vector<TSurfaceDX*>;

  // bucketCount buckets, all empty (a count of 0 gives one bucket, so that
  // every name has a bucket).
  explicit THashTable(std::uint16_t bucketCount);

  // The exclusive-or of every byte of the name (zero bytes included), modulo
  // the bucket count: "abc" -> 96 -> bucket 6 of 10.
  std::uint16_t Hash(const std::string& name) const;
  // The surface itself when it is registered in the name's bucket, else nullptr.
  TSurfaceDX* Find(const std::string& name, TSurfaceDX* surface) const;
  // Registers the surface at the end of the name's bucket unless it is already
  // there; returns the surface.
  TSurfaceDX* Add(const std::string& name, TSurfaceDX* surface);
  // Calls procedure once per bucket, bucket 0 first; each list is in the order
  // its surfaces were added.
  void ForEach(const std::function<void(const TBucket&)>& procedure) const;

  std::size_t BucketCount() const { return Buckets.size(); }

 private:
  std::vector<TBucket> Buckets;
};
