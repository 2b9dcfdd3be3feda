/*
 * Keeps answers in compact form and refuses a second line with an id already held. Add and AddFrom
 * both end in AddLine, which puts the id's bytes in Ids, the device and name in shared tables and
 * the numbers in Lines. IdSlots is an open-addressing hash table of line numbers, so a lookup goes
 * through Lines to Ids to compare the id itself. It is derived from the lines and can be dropped;
 * EnsureIndex must run before SlotOf to rebuild or enlarge it.
 */
#include "URecordSet.h"

#include <limits>

#include "LargeMemory.h"
#include "SysUtils.h"
#include "UTimeStamp.h"

namespace {

constexpr std::uint64_t kFnvBasis = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

// FNV-1a, continued from hash: an id's hash can be made of its parts.
std::uint64_t HashOn(std::uint64_t hash, std::string_view text) {
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
  return hash;
}

// A slot holds the upper half of the hash and, below it, the line's index plus one, so that 0 can
// mean an empty slot.
std::uint64_t Tag(std::uint64_t hash) { return hash & 0xFFFFFFFF00000000ULL; }
std::size_t LineOf(std::uint64_t slot) { return static_cast<std::size_t>(slot & 0xFFFFFFFFULL); }
// The first slot to try for a hash, among slots (at most 2^32).
std::size_t HomeOf(std::uint64_t hash, std::size_t slots) {
  // Scales the lower half of the hash to the table, whose size need not be a power of two:
  // 0x80000000 among 16 slots gives 8.
  return static_cast<std::size_t>(((hash & 0xFFFFFFFFULL) * slots) >> 32);
}

// An id of the device, '-' and more: what follows, else an empty view.
std::string_view AfterDevice(std::string_view id, std::string_view device) {
  // For device "ab", the id "ab-7" gives "7", while "ab-" and "abc-7" give an empty view.
  if (id.size() <= device.size() + 1 || id.substr(0, device.size()) != device || id[device.size()] != '-') return {};
  return id.substr(device.size() + 1);
}

}  // namespace

std::uint32_t TRecordSet::Intern(std::vector<std::string>& table,
                                 std::unordered_map<std::string, std::uint32_t>& index, std::string_view text) {
  // The number offered is the place the text would take in the table, so table and index must grow
  // together.
  const auto [entry, added] = index.try_emplace(std::string(text), static_cast<std::uint32_t>(table.size()));
  if (added) table.emplace_back(text);
  return entry->second;
}

std::uint32_t TRecordSet::WhoOf(std::string_view device, std::string_view name) {
  // A line with the same device and name as the one before needs no map lookup.
  if (LastWho != UINT32_MAX && device == LastDevice && name == LastName) return LastWho;
  const TWho who{Intern(Devices, DeviceIndex, device), Intern(Names, NameIndex, name)};
  const std::uint64_t key = (std::uint64_t{who.Device} << 32) | who.Name;
  const auto [entry, added] = WhoIndex.try_emplace(key, static_cast<std::uint32_t>(WhoTable.size()));
  if (added) WhoTable.push_back(who);
  LastDevice.assign(device);
  LastName.assign(name);
  LastWho = entry->second;
  return LastWho;
}

std::vector<std::string> TRecordSet::NameKeys() const {
  std::vector<std::string> keys;
  keys.reserve(Names.size());
  for (const std::string& name : Names) keys.push_back(UpperCase(name));
  return keys;
}

std::string_view TRecordSet::StoredId(const TRecordLine& line) const {
  const char* at = Ids.data() + line.IdAt;
  // The length byte is read as unsigned, since lengths above 127 would be negative in a signed
  // char. The view points into Ids and does not outlast its growth.
  return {at + 1, static_cast<unsigned char>(*at)};
}

bool TRecordSet::IdIs(const TRecordLine& line, std::string_view id) const {
  const std::string_view stored = StoredId(line);
  if (!line.Has(TRecordLine::kIdAfterDevice)) return stored == id;
  return AfterDevice(id, DeviceOf(line)) == stored;
}

std::uint64_t TRecordSet::IdHashOf(const TRecordLine& line) const {
  if (!line.Has(TRecordLine::kIdAfterDevice)) return HashOn(kFnvBasis, StoredId(line));
  // FNV-1a works byte by byte, so hashing the parts in turn gives the same value AddLine gets from
  // the whole id, without building it.
  return HashOn(HashOn(HashOn(kFnvBasis, DeviceOf(line)), "-"), StoredId(line));
}

std::string TRecordSet::IdOf(const TRecordLine& line) const {
  if (!line.Has(TRecordLine::kIdAfterDevice)) return std::string(StoredId(line));
  return std::string(DeviceOf(line)) + '-' + std::string(StoredId(line));
}

std::size_t TRecordSet::SlotOf(std::string_view id, std::uint64_t hash) const {
  const std::size_t count = IdSlots.size();
  std::size_t slot = HomeOf(hash, count);
  // Ends at the id's own slot or at the first empty one. There must be an empty slot for an
  // unknown id to end the search, and EnsureIndex leaves at least half of them empty.
  for (; IdSlots[slot] != 0; slot = slot + 1 == count ? 0 : slot + 1)
    if (Tag(IdSlots[slot]) == Tag(hash) && IdIs(Lines[LineOf(IdSlots[slot]) - 1], id)) break;
  return slot;
}

void TRecordSet::Rehash(std::size_t slots) const {
  std::vector<std::uint64_t> fresh;
  fresh.reserve(slots);
  AdviseLargeBlock(fresh.data(), slots * sizeof(std::uint64_t));
  fresh.assign(slots, 0);
  IdSlots.swap(fresh);
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    // Ids in Lines are distinct already, so each line takes the first empty slot without
    // comparing.
    const std::uint64_t hash = IdHashOf(Lines[i]);
    std::size_t slot = HomeOf(hash, slots);
    while (IdSlots[slot] != 0) slot = slot + 1 == slots ? 0 : slot + 1;
    IdSlots[slot] = Tag(hash) | (i + 1);
  }
}

void TRecordSet::EnsureIndex() const {
  // Counts one line more than there are, so that AddLine may insert straight after. 7 lines fit in
  // 16 slots; with 8, 18 exceeds 16 and the table grows to 36.
  if (2 * (Lines.size() + 1) > IdSlots.size())
    Rehash(std::max<std::size_t>({16, 2 * IdSlots.size(), 4 * (Lines.size() + 1)}));
}

void TRecordSet::Reserve(std::size_t lines) {
  // Called again for each further file: room grows by half at least, so that
  // many small files do not move the lines and rebuild the index each time.
  if (lines > Lines.capacity()) {
    const std::size_t room = std::max(lines, Lines.capacity() + Lines.capacity() / 2);
    Lines.reserve(room);
    AdviseLargeBlock(Lines.data() + Lines.size(), (Lines.capacity() - Lines.size()) * sizeof(TRecordLine));
    // An id the game made keeps 16 characters of it, and its length.
    Ids.reserve(std::max(Ids.capacity(), room * 17));
  }
  if (2 * lines > IdSlots.size()) Rehash(std::max<std::size_t>({16, 2 * lines, IdSlots.size() + IdSlots.size() / 2}));
}

// The swap gives the memory back, which clear() would not; a later AddLine builds the index again.
void TRecordSet::ReleaseIdIndex() { std::vector<std::uint64_t>().swap(IdSlots); }

bool TRecordSet::HasId(std::string_view id) const {
  if (Lines.empty()) return false;
  EnsureIndex();
  return IdSlots[SlotOf(id, HashOn(kFnvBasis, id))] != 0;
}

bool TRecordSet::AddLine(std::string_view id, std::string_view device, std::string_view name,
                         const TRecordLine& numbers) {
  // The ids are kept after a byte of their length: a longer one is no id.
  if (id.empty() || id.size() > 255) {
    ++Skipped;
    return false;
  }
  EnsureIndex();
  const std::uint64_t hash = HashOn(kFnvBasis, id);
  const std::size_t slot = SlotOf(id, hash);
  if (IdSlots[slot] != 0) {
    ++Duplicates;
    return false;
  }
  // The line's index plus one must fit the lower half of a slot, and IdAt must fit 32 bits; 256
  // leaves room for the length byte and the longest id.
  if (Lines.size() >= UINT32_MAX - 1 || Ids.size() > std::numeric_limits<std::uint32_t>::max() - 256)
    throw EOutOfMemory();
  TRecordLine line = numbers;
  line.Who = WhoOf(device, name);
  std::string_view stored = AfterDevice(id, device);
  // A line from AddFrom brings the flag it had in the other set, so it is cleared and decided
  // anew.
  line.Bits &= static_cast<std::uint16_t>(~TRecordLine::kIdAfterDevice);
  if (stored.empty()) stored = id;
  else line.Bits |= TRecordLine::kIdAfterDevice;
  line.IdAt = static_cast<std::uint32_t>(Ids.size());
  Ids.push_back(static_cast<char>(stored.size()));
  Ids.insert(Ids.end(), stored.begin(), stored.end());
  // The slot found above is still right, because nothing since then has changed the table. Lines
  // has not grown yet, so its size plus one is the new line's number.
  IdSlots[slot] = Tag(hash) | (Lines.size() + 1);
  Lines.push_back(line);
  return true;
}

bool TRecordSet::Add(const TAnswerRecord& record) {
  const std::uint16_t flags = (record.IsDivision ? TRecordLine::kDivision : 0) |
                              (record.Right ? TRecordLine::kRight : 0) | (record.Column ? TRecordLine::kColumn : 0) |
                              (record.TimedFromReady ? TRecordLine::kTimedFromReady : 0) |
                              (record.Practice ? TRecordLine::kPractice : 0);
  TTimeStamp stamp;
  TRecordLine line;
  // A refused record raises one counter: Skipped here or for an unfit id in AddLine, Duplicates
  // for an id already held.
  if (!ParseTimeStamp(record.Time, stamp) || !SetRecordLine(stamp, record.Range, record.Typed, flags, line)) {
    ++Skipped;
    return false;
  }
  line.First = record.First;
  line.Second = record.Second;
  line.Expected = record.Expected;
  line.Milliseconds = record.Milliseconds;
  return AddLine(record.Id, record.Device, record.Name, line);
}

bool TRecordSet::AddFrom(const TRecordSet& other, const TRecordLine& line) {
  // The id is rebuilt whole, because IdAt and Who point into the other set's tables; AddLine
  // replaces both.
  return AddLine(other.IdOf(line), other.DeviceOf(line), other.NameOf(line), line);
}

TAnswerRecord TRecordSet::Record(const TRecordLine& line) const {
  TAnswerRecord record;
  record.Id = IdOf(line);
  record.Device = DeviceOf(line);
  // Composed from the stored seconds and offset, so the time comes out in TimeText's form, however
  // it was written when parsed.
  record.Time = line.TimeText();
  record.Name = NameOf(line);
  record.Range = line.Range();
  record.IsDivision = line.IsDivision();
  record.First = line.First;
  record.Second = line.Second;
  record.Expected = line.Expected;
  record.Typed = line.TypedText();
  record.Right = line.Right();
  record.Milliseconds = line.Milliseconds;
  record.Column = line.Column();
  record.TimedFromReady = line.TimedFromReady();
  record.Practice = line.Practice();
  return record;
}
