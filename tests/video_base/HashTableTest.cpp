/*
 * Checks a table that files surface addresses into buckets chosen by a hash of the name. Add and
 * Find go to the name's bucket and look there for the address, while ForEach hands over the
 * buckets in index order, empty ones included. The tests derive the expected bucket from the hash
 * and then compare whole buckets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UHashTable.h"

namespace {

// The table never looks inside a surface: distinct addresses are enough.
char Storage[4];
TSurfaceDX* Surface(int i) { return reinterpret_cast<TSurfaceDX*>(&Storage[i]); }

std::vector<THashTable::TBucket> Visit(const THashTable& table) {
  std::vector<THashTable::TBucket> seen;
  table.ForEach([&](const THashTable::TBucket& bucket) { seen.push_back(bucket); });
  return seen;
}

}  // namespace

TEST(HashTable, HashIsTheExclusiveOrOfEveryByteModuloTheBucketCount) {
  const THashTable ten(10);
  const THashTable seven(7);
  // For "abc", 0x61 ^ 0x62 ^ 0x63 is 0x60, or 96, which leaves 6 modulo 10 and 5 modulo 7.
  const struct { std::string name; std::uint16_t ten, seven; } cases[] = {
      {"abc", 6, 5},                          // 96
      {"Frog.jpg", 1, 6},                     // 111
      {"", 0, 0},
      {std::string("\xCA\x00\x00", 3), 2, 6},  // 202: zero bytes count too
      {std::string("\xCA\xF2\x34Kid.VKT", 10), 5, 3},   // 45
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ten.Hash(c.name), c.ten) << c.name;
    EXPECT_EQ(seven.Hash(c.name), c.seven) << c.name;
  }
}

TEST(HashTable, RegistersEachSurfaceOncePerBucketAndVisitsInOrder) {
  THashTable table(10);
  EXPECT_EQ(table.Find("abc", Surface(0)), nullptr);
  EXPECT_EQ(table.Add("abc", Surface(0)), Surface(0));
  EXPECT_EQ(table.Add("abc", Surface(0)), Surface(0));  // same surface, same name: one entry
  EXPECT_EQ(table.Add("abc", Surface(1)), Surface(1));  // another surface under one name
  // Exclusive or ignores the order of bytes, so "cba" hashes to 6 just as "abc" does.
  EXPECT_EQ(table.Add("cba", Surface(2)), Surface(2));  // same bucket, another name
  EXPECT_EQ(table.Add("Frog.jpg", Surface(0)), Surface(0));  // same surface, another bucket
  EXPECT_EQ(table.Find("abc", Surface(1)), Surface(1));
  EXPECT_EQ(table.Find("Frog.jpg", Surface(1)), nullptr);

  const auto seen = Visit(table);
  ASSERT_EQ(seen.size(), 10u);
  // Bucket 6 keeps its surfaces in the order they were added, and the repeated Add left no second
  // entry.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    if (i == 1) EXPECT_EQ(seen[i], (THashTable::TBucket{Surface(0)}));
    else if (i == 6) EXPECT_EQ(seen[i], (THashTable::TBucket{Surface(0), Surface(1), Surface(2)}));
    else EXPECT_TRUE(seen[i].empty()) << i;
  }
}

TEST(HashTable, AnEmptyTableVisitsEveryBucketOnce) {
  EXPECT_EQ(Visit(THashTable(10)), std::vector<THashTable::TBucket>(10));
  // A count of zero becomes one bucket, so the modulo has a divisor and names hash to 0.
  const THashTable none(0);
  EXPECT_EQ(none.BucketCount(), 1u);
  EXPECT_EQ(none.Hash("abc"), 0);
}
