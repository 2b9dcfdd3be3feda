/*
 * Checks how TKidList keeps players in one binary file: an 8-byte header with the count and the
 * current player, then 36 bytes for each player. The tests build files byte by byte with Header,
 * Record and Join, load them, change the roster and save it, then look at the file, its neighbours
 * and the journals. Much of it is about saves that go wrong: damaged files kept aside under .bak
 * names, missing permissions, and processes killed half-way. The fixture gives each test empty
 * folders and a fixed clock; tests that depend on permissions set the modes first and then act as
 * an ordinary user within a block.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <climits>

#include "FileSave.h"
#include "OrdinaryUser.h"
#include "RtlSystem.h"
#include "SaveJournal.h"
#include "SysUtils.h"
#include "UKidList.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

class RosterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart; clearing the folder first
    // removes what an earlier run with the same id may have left.
    Dir = fs::temp_directory_path() / ("numbrina_roster_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    File = (Dir / "KIDKB.DAT").string();
    SetTimeOfDayClock([] { return 1000u; });  // every new player draws NameColors[4]
    // The journals of saves into the file itself go to a cache folder of the
    // test's own, which the ordinary user of TOrdinaryUser may write.
    Cache = Dir.string() + "_cache";
    // The cache folder lies beside Dir, not in it, so it does not show up in FolderEntries and
    // stays writable when a test makes Dir read-only.
    fs::remove_all(Cache);
    fs::create_directories(Cache);
    // Only root can give a folder away, and only root needs to: any other user already owns the
    // folder just made.
    if (::geteuid() == 0) {
      EXPECT_EQ(::chown(Cache.c_str(), 65534, 65534), 0);
    }
    ::setenv("XDG_CACHE_HOME", Cache.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_CACHE_HOME");
    // The clock outlives a test, and one test sets a clock that refers to its own loop variable,
    // so it has to be dropped here.
    SetTimeOfDayClock({});
    fs::remove_all(Dir);
    fs::remove_all(Cache);
  }
  // The journals left in the cache folder.
  std::size_t Journals() const {
    // With an error code, a folder that does not exist yet counts as no journals instead of
    // throwing. Journals kept aside are files in the same folder and are counted too.
    std::error_code error;
    std::size_t count = 0;
    for (const auto& e : fs::directory_iterator(fs::path(Cache) / "numbrina", error)) count += e.is_regular_file();
    return count;
  }

  // Gives no bytes when the file cannot be opened, so a missing file and an empty one look alike
  // here.
  Bytes ReadFile() const {
    std::ifstream in(File, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Writes into a file that is already there, so its mode and owner stay as a test has set them.
  void WriteFile(const Bytes& bytes) const {
    std::ofstream out(File, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Sorted, because a folder is listed in no particular order and the tests compare whole lists.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // SetUp sets all three paths: File is the roster inside Dir, and Cache the folder that
  // XDG_CACHE_HOME points to.
  fs::path Dir;
  std::string File;
  std::string Cache;
};

// SelectPlayer makes the named player current, new or not, so Items(Current) is the one to fill
// in. A name already in the roster has its numbers overwritten, and Current stays on this player;
// tests that need another set it afterwards.
void AddPlayer(TKidList& roster, const std::string& name, std::int32_t score, std::int32_t correct = 0,
               std::int32_t wrong = 0, std::uint32_t color = 0) {
  roster.SelectPlayer(name);
  TKid& kid = roster.Items(roster.Current);
  kid.Score = score, kid.Correct = correct, kid.Wrong = wrong, kid.Color = color;
}

std::vector<std::string> Names(const TKidList& roster) {
  std::vector<std::string> names;
  for (int i = 0; i < roster.Count(); ++i) names.push_back(roster.Items(i).Name);
  return names;
}

// Two 32-bit numbers, lowest byte first. The shift is done on the unsigned value, so a negative
// count comes out in two's complement: -5 gives FB FF FF FF.
Bytes Header(std::int32_t count, std::int32_t current) {
  Bytes b;
  for (std::int32_t v : {count, current})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
  return b;
}

// A record whose name bytes follow the length byte; score 7 at offset 20.
Bytes Record(std::uint8_t length, const std::string& nameBytes) {
  // The length byte is given apart from the name so that a test can make them disagree. The name
  // has room for 19 bytes, offsets 1 to 19; a longer one would run into the score.
  Bytes r(36, 0);
  r[0] = length;
  std::copy(nameBytes.begin(), nameBytes.end(), r.begin() + 1);
  r[20] = 7;
  return r;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

TEST_F(RosterTest, SavesHeaderAndRecordsByteForByte) {
  TKidList empty;
  // Current is written as it stands, even when no player has that index.
  empty.Current = 3;
  empty.SaveToFile(File);
  EXPECT_EQ(ReadFile(), (Bytes{0, 0, 0, 0, 3, 0, 0, 0}));

  TKidList roster;
  // 258 is 0x0102 and shows the byte order as 02 01 00 00; the negative numbers show that the sign
  // survives.
  AddPlayer(roster, "BUDI", 258, 3, -1, 0x00005A);
  // Twenty letters, of which the file takes sixteen: the length byte says 16 and three zero bytes
  // fill the field up to the score.
  AddPlayer(roster, "ABCDEFGHIJKLMNOPQRST", -2, 0x01020304, 0, 0xFF00FF);
  roster.Current = 1;
  roster.SaveToFile(File);
  const Bytes expected = {
      2, 0, 0, 0, 1, 0, 0, 0,
      4, 'B', 'U', 'D', 'I', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0x02, 0x01, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x5A, 0, 0, 0,
      16, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0, 0, 0,
      0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0};
  EXPECT_EQ(ReadFile(), expected);
  EXPECT_EQ(roster.Items(1).Name, "ABCDEFGHIJKLMNOPQRST") << "the player keeps the full name";
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"KIDKB.DAT"});
}

TEST_F(RosterTest, RoundTripKeepsNamesNumbersColoursOrderAndCurrent) {
  TKidList saved;
  AddPlayer(saved, "ANI", 12, 6, 1, 0x808000);
  // The byte 0xE9 alone is not valid UTF-8, so this name comes back unchanged only if names are
  // treated as plain bytes.
  AddPlayer(saved, "budi \xE9", 0, 0, 9, 0x0000FF);
  AddPlayer(saved, "ABCDEFGHIJKLMNOPQRST", 99999, 88, 0, 0x800080);
  // Adding players leaves the last one current; the middle one shows that the stored value is read
  // back.
  saved.Current = 1;
  saved.SaveToFile(File);

  TKidList loaded;
  loaded.LoadFromFile(File);
  ASSERT_EQ(loaded.Count(), 3);
  EXPECT_EQ(Names(loaded), (std::vector<std::string>{"ANI", "budi \xE9", "ABCDEFGHIJKLMNOP"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.Items(i).Score, saved.Items(i).Score);
    EXPECT_EQ(loaded.Items(i).Correct, saved.Items(i).Correct);
    EXPECT_EQ(loaded.Items(i).Wrong, saved.Items(i).Wrong);
    EXPECT_EQ(loaded.Items(i).Color, saved.Items(i).Color);
  }
  EXPECT_EQ(loaded.Current, 1);
}

// Upper and lower case are the same only for the 26 plain letters. "\xC9lla" therefore finds
// "\xC9LLA", but "\xE9LLA" is a new player, and so is "BUDI " with its space.
TEST_F(RosterTest, SelectPlayerFoldsOnlyAToZAndAppendsNewPlayers) {
  TKidList roster;
  roster.SelectPlayer("BUDI");
  roster.SelectPlayer("\xC9LLA");
  // A score to lose: choosing BUDI again in other spellings must leave it as it is.
  roster.Items(0).Score = 5;
  const struct { std::string name; int current, count; } steps[] = {
      {"Budi", 0, 2}, {"budi", 0, 2}, {"\xC9lla", 1, 2}, {"\xE9LLA", 2, 3}, {"BUDI ", 3, 4}, {"ani", 4, 5},
  };
  for (const auto& s : steps) {
    roster.SelectPlayer(s.name);
    EXPECT_EQ(roster.Current, s.current) << s.name;
    EXPECT_EQ(roster.Count(), s.count) << s.name;
  }
  EXPECT_EQ(roster.Items(0).Score, 5);
  const TKid& ani = roster.Items(4);
  EXPECT_EQ(ani.Name, "ani") << "a new player keeps the name as typed";
  EXPECT_EQ(ani.Score, 0);
  EXPECT_EQ(ani.Correct, 0);
  EXPECT_EQ(ani.Wrong, 0);
}

TEST_F(RosterTest, EveryNewPlayerReseedsBeforeDrawingItsColour) {
  const struct { std::uint32_t clock; std::uint32_t color; } cases[] = {{1000, 0x800000}, {17, 0x808000}, {0, 0}};
  for (const auto& c : cases) {
    // The clock reads the case through a reference, so it must not be asked after the loop;
    // TearDown replaces it.
    SetTimeOfDayClock([&] { return c.clock; });
    // A seed unlike any clock value here. If the constructor did not reseed, the colour and the
    // seed left behind would depend on this number.
    SetRandSeed(123456);
    const TKid kid("X");
    EXPECT_EQ(kid.Color, c.color) << c.clock;
    // One step of the generator from the clock's value, wrapping at 32 bits, so exactly one number
    // was drawn. A clock at 0 leaves the seed at 1.
    EXPECT_EQ(RandSeed(), c.clock * 134775813u + 1u);
  }
}

TEST_F(RosterTest, SortIsStableByScoreAndCurrentFollowsItsPlayer) {
  TKidList roster;
  AddPlayer(roster, "A", 5);
  AddPlayer(roster, "B", 9);
  AddPlayer(roster, "C", 9);
  AddPlayer(roster, "D", 2);
  // Indexes of the same player before and after. A starts at 0 and ends at 2 behind B and C, which
  // keep their order because both have 9.
  const struct { int currentBefore; int currentAfter; } cases[] = {{0, 2}, {1, 0}, {2, 1}, {3, 3}};
  for (const auto& c : cases) {
    TKidList copy;
    for (int i = 0; i < roster.Count(); ++i) AddPlayer(copy, roster.Items(i).Name, roster.Items(i).Score);
    // Set after the copying, since each AddPlayer moves Current.
    copy.Current = c.currentBefore;
    copy.SortByScore();
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"B", "C", "A", "D"}));
    EXPECT_EQ(copy.Current, c.currentAfter) << c.currentBefore;
  }
}

// A count that is negative or too large does not stop the reading: whole records are taken up to
// the end of the file, and a cut one at the end is dropped. The smallest count, followed by one
// record and 35 more bytes, gives one player.
TEST_F(RosterTest, DamagedFilesAreReadAsFarAsTheyMakeSense) {
  const Bytes budi = Record(4, "BUDI");
  const struct {
    const char* name;
    Bytes file;
    std::vector<std::string> names;
    int current;  // 1, the value before loading, when the stored one is unusable
  } cases[] = {
      {"shorter than a header", {1, 0, 0, 0, 0}, {}, 1},
      {"negative count", Join({Header(-5, 0), budi, budi}), {"BUDI", "BUDI"}, 0},
      {"smallest count", Join({Header(INT32_MIN, 0), budi, Bytes(35, 1)}), {"BUDI"}, 0},
      {"count beyond the records", Join({Header(3, 0), budi, budi, Bytes(20, 1)}), {"BUDI", "BUDI"}, 0},
      {"huge count", Join({Header(0x7FFFFFFF, 0), budi}), {"BUDI"}, 0},
      {"records beyond the count", Join({Header(1, 0), budi, Record(3, "ANI")}), {"BUDI"}, 0},
      {"length byte above 16", Join({Header(1, 0), Record(200, "ABCDEFGHIJKLMNOPQRS")}), {"ABCDEFGHIJKLMNOP"}, 0},
      {"current beyond the players", Join({Header(2, 2), budi, budi}), {"BUDI", "BUDI"}, 1},
      {"negative current", Join({Header(1, -1), budi}), {"BUDI"}, 1},
      {"current of an empty roster", Header(0, 0x7FFFFFFF), {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.file);
    TKidList roster;
    // Two players beforehand leave Current at 1, the value to expect when the stored one is
    // unusable, and show that loading replaces the old names even when the file holds none.
    roster.SelectPlayer("OLD");
    roster.SelectPlayer("OLDER");
    roster.LoadFromFile(File);
    EXPECT_EQ(Names(roster), c.names);
    EXPECT_EQ(roster.Current, c.current);
    // The score sits behind the name, so a 7 in every player shows that the records were cut at
    // the right places.
    for (int i = 0; i < roster.Count(); ++i) EXPECT_EQ(roster.Items(i).Score, 7);
  }
}

TEST_F(RosterTest, AMissingFileChangesNothing) {
  TKidList roster;
  AddPlayer(roster, "ANI", 3);
  // Beyond the one player on purpose: with no file to read, even such a value is left alone.
  roster.Current = 5;
  roster.LoadFromFile(File);
  EXPECT_EQ(Names(roster), std::vector<std::string>{"ANI"});
  EXPECT_EQ(roster.Current, 5);
}

TEST_F(RosterTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
  const Bytes old = Join({Header(1, 0), Record(4, "BUDI")});
  TKidList roster;
  for (int i = 0; i < 40; ++i) AddPlayer(roster, "P" + std::to_string(i), i);

  enum class Fault { DiskFull, TargetIsAFolder, MissingFolder };
  const struct { const char* name; Fault fault; } cases[] = {
      {"disk full while writing", Fault::DiskFull},
      {"target is a folder", Fault::TargetIsAFolder},
      {"folder missing", Fault::MissingFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left a folder under this name, which WriteFile could not open.
    fs::remove_all(File);
    std::string target = File;
    if (c.fault == Fault::TargetIsAFolder) {
      // The folder is not empty, so a rename cannot put a file in its place.
      fs::create_directories(fs::path(File) / "inside");
    } else {
      WriteFile(old);
    }
    if (c.fault == Fault::MissingFolder) target = (Dir / "missing" / "KIDKB.DAT").string();

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // A write past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write fail with an error, much as a full disk does.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (c.fault == Fault::DiskFull) {
      rlimit small = saved;
      small.rlim_cur = 500;  // the old file is smaller; the new roster is 8 + 40 * 36 bytes
      setrlimit(RLIMIT_FSIZE, &small);
    }
    EXPECT_THROW(roster.SaveToFile(target), EStreamError);
    // The limit and the handler belong to the whole process, so both go back before anything else
    // is written.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // The same list fits all three cases: where the target is a folder, KIDKB.DAT is that folder.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"KIDKB.DAT"});
    if (c.fault != Fault::TargetIsAFolder) {
      EXPECT_EQ(ReadFile(), old);
    }
  }
  // The failed saves must not have harmed the roster either: the same object now saves all 40
  // players, 1448 bytes.
  fs::remove_all(File);
  roster.SaveToFile(File);
  EXPECT_EQ(ReadFile().size(), 8u + 40 * 36);
}

namespace {

fs::perms Mode(const fs::path& path) { return fs::status(path).permissions(); }

}  // namespace

TEST_F(RosterTest, ASaveOverAFileThatWasNotWholeKeepsThatFileFirst) {
  Bytes random(10000);
  std::uint32_t seed = 7;
  // A fixed seed gives the same bytes in each run; the top byte is taken because the low bits of
  // such a generator repeat quickly.
  for (auto& b : random) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  const Bytes budi = Record(4, "BUDI");
  const struct {
    const char* name;
    Bytes file;
    // A file counts as whole when its size is exactly 8 + 36 bytes for each player counted. An
    // empty file has nothing worth keeping and is not kept.
    bool kept;
  } cases[] = {
      {"sound", Join({Header(2, 0), budi, budi}), false},
      {"empty", {}, false},
      {"negative count", Join({Header(-1, 0), budi}), true},
      {"count beyond the records", Join({Header(3, 0), budi}), true},
      {"records beyond the count", Join({Header(0, 0), budi}), true},
      {"a cut record", Join({Header(1, 0), budi, Bytes(3, 0)}), true},
      {"shorter than a header", {1, 2, 3}, true},
      {"random bytes", random, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(Dir)) fs::remove(e.path());
    WriteFile(c.file);
    // A mode other than the usual default, so the check below shows that the kept file has the
    // mode of the damaged one.
    fs::permissions(File, fs::perms(0640));
    TKidList roster;
    roster.LoadFromFile(File);
    roster.SelectPlayer("ANI");
    roster.SaveToFile(File);
    EXPECT_EQ(roster.KeptCopy, c.kept ? File + ".bak1" : "");
    EXPECT_EQ(FolderEntries(), c.kept ? (std::vector<std::string>{"KIDKB.DAT", "KIDKB.DAT.bak1"})
                                      : std::vector<std::string>{"KIDKB.DAT"});
    if (c.kept) {
      std::ifstream in(File + ".bak1", std::ios::binary);
      EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), c.file);
      EXPECT_EQ(Mode(File + ".bak1"), fs::perms(0640));
    }
    TKidList reloaded;
    reloaded.LoadFromFile(File);
    EXPECT_EQ(Names(reloaded).back(), "ANI");
  }
}

TEST_F(RosterTest, AKeptFileNeverReplacesAnEarlierOneAndIsKeptOnlyOnce) {
  const Bytes damaged = Join({Header(-1, 0), Record(4, "BUDI")});
  WriteFile(damaged);
  // Each earlier file holds its own name, so the end of the test can tell whether .bak1 was
  // overwritten.
  for (const char* earlier : {"KIDKB.DAT.bak1", "KIDKB.DAT.bak2"}) std::ofstream(Dir / earlier) << earlier;
  TKidList roster;
  roster.LoadFromFile(File);
  roster.SaveToFile(File);
  EXPECT_EQ(roster.KeptCopy, File + ".bak3");
  // The first save put a whole file in place, so the second has nothing to keep and there is no
  // .bak4.
  roster.SaveToFile(File);
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{"KIDKB.DAT", "KIDKB.DAT.bak1", "KIDKB.DAT.bak2", "KIDKB.DAT.bak3"}));
  std::ifstream in(Dir / "KIDKB.DAT.bak1");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "KIDKB.DAT.bak1");
}

TEST_F(RosterTest, ASaveKeepsALinkAPermissionModeAndOnlyItsOwnTemporaryFile) {
  fs::create_directories(Dir / "real");
  const fs::path target = Dir / "real" / "scores.dat";
  std::ofstream(target) << "old";
  fs::permissions(target, fs::perms(0604));
  // The link's target is relative to the folder that holds the link, not to where the test runs.
  fs::create_symlink("real/scores.dat", File);
  // Files of the user's under names like a temporary file's (which names the
  // process that wrote it: OnlyTheTemporaryFilesOfEndedProcessesAreCleanedUp).
  std::ofstream(Dir / "real" / "scores.dat.tmp") << "mine";
  std::ofstream(Dir / "real" / "scores.dat.tmp-Ab12Cd") << "mine too";

  TKidList roster;
  AddPlayer(roster, "ANI", 3);
  roster.SaveToFile(File);

  // The save has to follow the link and replace scores.dat behind it; a rename onto the link
  // itself would leave a plain file here and the old scores in the other folder.
  EXPECT_TRUE(fs::is_symlink(File));
  EXPECT_EQ(ReadFile().size(), 44u);
  EXPECT_EQ(Mode(target), fs::perms(0604));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(Dir / "real")) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"scores.dat", "scores.dat.tmp", "scores.dat.tmp-Ab12Cd"}));
}

TEST_F(RosterTest, PermissionsDecideBetweenRefusingWritingInPlaceAndKeepingByLink) {
  const Bytes old = Join({Header(1, 0), Record(4, "BUDI")});
  TKidList roster;
  AddPlayer(roster, "ANI", 3);
  {
    SCOPED_TRACE("a file that may not be written is refused and stays");
    WriteFile(old);
    fs::permissions(File, fs::perms(0444));
    // Root may write a file whatever its mode says, so the refusal can be seen only as an ordinary
    // user. The block ends that before the checks below.
    TOrdinaryUser user(Dir);
    try {
      roster.SaveToFile(File);
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
      EXPECT_EQ(error.Message(), "Cannot create file " + File);
    }
  }
  EXPECT_EQ(ReadFile(), old);
  {
    SCOPED_TRACE("a folder that takes no new file gets the file written in place");
    fs::permissions(File, fs::perms(0666));
    // Without write permission on the folder no temporary file can be made beside the roster and
    // none renamed over it, but the file itself is still open to writing.
    fs::permissions(Dir, fs::perms(0555));
    TOrdinaryUser user(Dir);
    roster.SaveToFile(File);
  }
  fs::permissions(Dir, fs::perms(0755));
  EXPECT_EQ(ReadFile().size(), 44u);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"KIDKB.DAT"});
  EXPECT_EQ(Journals(), 0u) << "the journal goes once the file is written";
  {
    SCOPED_TRACE("a file that cannot be read is kept by a second link");
    WriteFile(old);
    // The ordinary user must own this file: he cannot read it, and Linux may forbid a second link
    // to a file that is someone else's and closed to him.
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(File.c_str(), 65534, 65534), 0);
    }
    fs::permissions(File, fs::perms(0200));
    TOrdinaryUser user(Dir);
    TKidList unread;
    // The failed load does not block the later save. The content was never seen, so the file is
    // kept aside before a new one takes its name.
    EXPECT_THROW(unread.LoadFromFile(File), EFOpenError);
    unread.SelectPlayer("ANI");
    unread.SaveToFile(File);
    EXPECT_EQ(unread.KeptCopy, File + ".bak1");
    // 0200 with the owner's read bit added; without that bit the next load would fail again.
    EXPECT_EQ(Mode(File), fs::perms(0600)) << "the mode, but readable by its owner";
    TKidList again;
    again.LoadFromFile(File);
    EXPECT_EQ(Names(again), std::vector<std::string>{"ANI"});
  }
  std::ifstream in(File + ".bak1", std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), old);
  EXPECT_EQ(ReadFile().size(), 44u);
}

// Opening a pipe to read it normally waits until someone writes, which would hang the game at its
// start; the test would then hang too instead of failing.
TEST_F(RosterTest, ANamedPipeOrAHugeFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo(File.c_str(), 0644), 0);
  TKidList roster;
  EXPECT_THROW(roster.LoadFromFile(File), EFOpenError);
  EXPECT_THROW(roster.SaveToFile(File), EFCreateError);
  EXPECT_TRUE(fs::is_fifo(File));
  fs::remove(File);
  WriteFile(Join({Header(1, 0), Record(4, "BUDI")}));
  fs::resize_file(File, kMaxWholeFileSize + 1);  // sparse: no real bytes written
  EXPECT_THROW(roster.LoadFromFile(File), EFOpenError);
  // Both loads threw before any player was added.
  EXPECT_EQ(roster.Count(), 0);
}

TEST_F(RosterTest, ADamagedFileIsKeptByASecondNameAndTheSaveReplacesOnlyTheFirst) {
  const Bytes damaged = Join({Header(-1, 0), Record(4, "BUDI")});
  WriteFile(damaged);
  TKidList roster;
  roster.LoadFromFile(File);
  roster.KeepDamagedFile(File);
  EXPECT_EQ(roster.KeptCopy, File + ".bak1");
  struct stat file {}, kept {};
  ASSERT_EQ(::stat(File.c_str(), &file), 0);
  ASSERT_EQ(::stat((File + ".bak1").c_str(), &kept), 0);
  // The same inode under two names: the kept file is a hard link.
  EXPECT_EQ(file.st_ino, kept.st_ino) << "nothing copied";
  // The save must put a new file under the first name. Writing into the old one would change .bak1
  // as well, since both names share the same bytes.
  roster.SaveToFile(File);
  std::ifstream in(File + ".bak1", std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), damaged);
  EXPECT_EQ(ReadFile().size(), 8u + 36);
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"KIDKB.DAT", "KIDKB.DAT.bak1"}));
}

TEST_F(RosterTest, ADamagedFileThatCannotBeKeptIsSavedOverAllTheSame) {
  const Bytes damaged = Join({Header(-1, 0), Record(4, "BUDI")});
  WriteFile(damaged);
  fs::permissions(File, fs::perms(0666));
  // The closed folder allows neither a link nor a copy, while mode 0666 still lets the file itself
  // be written.
  fs::permissions(Dir, fs::perms(0555));
  {
    TOrdinaryUser user(Dir);
    TKidList roster;
    roster.LoadFromFile(File);
    roster.KeepDamagedFile(File);
    EXPECT_TRUE(roster.KeptCopy.empty());
    EXPECT_TRUE(roster.KeepFailed);
    roster.SelectPlayer("ANI");
    EXPECT_NO_THROW(roster.SaveToFile(File));
  }
  fs::permissions(Dir, fs::perms(0755));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"KIDKB.DAT"});
  TKidList reloaded;
  reloaded.LoadFromFile(File);
  // BUDI was read out of the damaged file, so saving over it loses no player that could be read.
  EXPECT_EQ(Names(reloaded), (std::vector<std::string>{"BUDI", "ANI"}));
}

// The journal holds both the old and the new content, so a load can complete the save wherever the
// writing stopped.
TEST_F(RosterTest, ASaveKilledWhileWritingIntoTheFileIsFinishedByTheNextLoad) {
  const Bytes old = Join({Header(2, 0), Record(4, "BUDI"), Record(3, "ANI")});
  const Bytes fresh = Join({Header(3, 2), Record(3, "EKO"), Record(3, "DIA"), Record(4, "RINA")});
  // What a kill leaves at each point of the write: the journal whole, the
  // file old, mixed (the new header and some records, the rest old) or new.
  const struct {
    const char* name;
    std::size_t written;
  } cases[] = {{"before the first byte", 0}, {"half-way", 50}, {"after the last byte", fresh.size()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes left = old;
    // A file written in place does not shrink during the write. Old is 80 bytes and fresh 116:
    // after 50 bytes the new header, EKO and six bytes of DIA's record stand there, followed by
    // old bytes up to 80.
    left.resize(std::max(old.size(), c.written));
    std::copy(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(c.written), left.begin());
    WriteFile(left);
    ASSERT_TRUE(WriteSaveJournal(File, old, fresh));
    TKidList roster;
    roster.LoadFromFile(File);
    EXPECT_EQ(Names(roster), (std::vector<std::string>{"EKO", "DIA", "RINA"}));
    EXPECT_EQ(ReadFile(), fresh);
    EXPECT_EQ(Journals(), 0u);
    // The half-written file must not be remembered as damaged once the journal has completed it.
    roster.KeepDamagedFile(File);
    EXPECT_TRUE(roster.KeptCopy.empty()) << "the finished file is sound";
  }
}

TEST_F(RosterTest, AJournalIsKeptOnlyForItsFileAndOnlyUntilTheNextSave) {
  const Bytes old = Join({Header(1, 0), Record(4, "BUDI")});
  const Bytes other = Join({Header(1, 0), Record(3, "ANI")});
  WriteFile(old);
  ASSERT_TRUE(WriteSaveJournal((Dir / "OTHER.DAT").string(), old, other));
  TKidList roster;
  roster.LoadFromFile(File);
  EXPECT_EQ(Names(roster), std::vector<std::string>{"BUDI"}) << "another file's journal";
  ASSERT_TRUE(WriteSaveJournal(File, old, other));
  // The roster saved is again the content the journal calls old, so a journal left behind would
  // still fit, and the next load would turn BUDI into ANI.
  roster.SaveToFile(File);
  EXPECT_FALSE(ReadSaveJournal(File).has_value()) << "older than what was just saved";
  TKidList reloaded;
  reloaded.LoadFromFile(File);
  EXPECT_EQ(Names(reloaded), std::vector<std::string>{"BUDI"});
}

TEST_F(RosterTest, WritingIntoTheFileIsRefusedWhenNoJournalCanBeKept) {
  const Bytes old = Join({Header(1, 0), Record(4, "BUDI")});
  WriteFile(old);
  fs::permissions(File, fs::perms(0666));
  // Without a journal a kill during the write would leave a mixed file that nothing could finish,
  // so the save gives up before it touches the old one.
  std::ofstream(fs::path(Cache) / "numbrina") << "a file where the journals' folder would be";
  fs::permissions(Dir, fs::perms(0555));
  {
    TOrdinaryUser user(Dir);
    TKidList roster;
    AddPlayer(roster, "ANI", 3);
    EXPECT_THROW(roster.SaveToFile(File), EFCreateError);
  }
  fs::permissions(Dir, fs::perms(0755));
  EXPECT_EQ(ReadFile(), old);
}

TEST_F(RosterTest, WhereNoSecondNameCanBeMadeTheCopyAppearsWholeOrNotAtAll) {
  // An ordinary user may not give a second name to a file of someone else's
  // that he may only read (protected hard links): the file is copied.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the file to another user";
  Bytes damaged = Join({Header(-1, 0), Record(4, "BUDI")});
  // Longer than the 1000 bytes the child process may write, so the copy is cut in the middle.
  damaged.resize(3000, 0x5A);
  WriteFile(damaged);
  fs::permissions(File, fs::perms(0644));
  // The folder goes to the ordinary user, who can then create files in it, while the roster stays
  // root's and is only readable to him.
  ASSERT_EQ(::chown(Dir.c_str(), 65534, 65534), 0);

  // Killed during the copy: the process may write no byte past 1000, and the
  // signal for trying ends it.
  const pid_t child = ::fork();
  if (child == 0) {
    rlimit small{1000, RLIM_INFINITY};
    // The group has to change first, because it can no longer be changed once root is given up. A
    // failure here exits with 1, which the check for the signal below reports.
    if (::setegid(65534) != 0 || ::seteuid(65534) != 0 || ::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(1);
    std::signal(SIGXFSZ, SIG_DFL);
    TKidList roster;
    roster.LoadFromFile(File);
    roster.KeepDamagedFile(File);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "not killed during the copy";
  std::vector<std::string> left = FolderEntries();
  ASSERT_EQ(left.size(), 2u);
  // The unfinished copy still has a temporary name; a kept name is given only to a copy that is
  // complete.
  EXPECT_EQ(left[1].rfind("KIDKB.DAT.tmp-", 0), 0u) << "no cut copy under a kept name: " << left[1];

  // Declared outside the blocks, because the object that kept the file is also the one that saves
  // later, with the mode opened up in between.
  TKidList roster;
  {
    TOrdinaryUser user(Dir);
    roster.LoadFromFile(File);
    roster.KeepDamagedFile(File);
    EXPECT_EQ(roster.KeptCopy, File + ".bak1");
  }
  struct stat file {}, kept {};
  ASSERT_EQ(::stat(File.c_str(), &file), 0);
  ASSERT_EQ(::stat((File + ".bak1").c_str(), &kept), 0);
  EXPECT_NE(file.st_ino, kept.st_ino) << "a copy";
  fs::permissions(File, fs::perms(0666));
  {
    TOrdinaryUser user(Dir);
    // The writer named in the temporary file's name has ended, so this save may clear it away.
    roster.SaveToFile(File);
  }
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"KIDKB.DAT", "KIDKB.DAT.bak1"}))
      << "the save removes what the killed copy left";
  std::ifstream in(File + ".bak1", std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), damaged);
}

// A journal is finished only over what its save saw: never over what another
// user's saves wrote since, and never with content that fails its check.
TEST_F(RosterTest, AStaleOrDamagedJournalIsKeptAsideAndTheRosterStays) {
  const Bytes old = Join({Header(1, 0), Record(4, "BUDI")});
  const Bytes fresh = Join({Header(2, 1), Record(4, "BUDI"), Record(3, "ANI")});
  const Bytes since = Join({Header(2, 0), Record(4, "BUDI"), Record(3, "EKO")});
  const struct {
    const char* name;
    Bytes file;         // what the roster holds at the next start
    std::size_t flip;   // a byte of the journal changed afterwards (0: none)
    Bytes after;        // what it holds after that start
    bool kept;          // the journal kept aside and said
  } cases[] = {
      {"saved by someone else since", since, 0, since, true},
      {"the journal's new content damaged", old, 1, old, true},
      {"the journal's old content damaged", old, 2, old, true},
      {"as the save saw it", old, 0, fresh, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away a journal that the case before kept aside, which would spoil the count.
    fs::remove_all(fs::path(Cache) / "numbrina");
    WriteFile(c.file);
    ASSERT_TRUE(WriteSaveJournal(File, old, fresh));
    if (c.flip) {
      for (const auto& e : fs::directory_iterator(fs::path(Cache) / "numbrina")) {
        std::fstream journal(e.path(), std::ios::in | std::ios::out | std::ios::binary);
        // The last byte belongs to the new content, the one before both
        // contents to the old one.
        journal.seekp(c.flip == 1 ? -1 : -static_cast<std::streamoff>(fresh.size() + 1), std::ios::end);
        journal.put('\x7F');
      }
    }
    TKidList roster;
    roster.LoadFromFile(File);
    EXPECT_EQ(ReadFile(), c.after);
    EXPECT_EQ(roster.KeptJournal.empty(), !c.kept);
    EXPECT_EQ(Journals(), c.kept ? 1u : 0u) << "kept aside, or gone when used";
    // A journal kept aside still lies in the folder but is no longer found as the journal of this
    // file, so no later load tries it again.
    EXPECT_FALSE(ReadSaveJournal(File).has_value());
    TKidList next;
    next.LoadFromFile(File);
    EXPECT_TRUE(next.KeptJournal.empty()) << "said once";
    EXPECT_EQ(ReadFile(), c.after);
  }
}

TEST_F(RosterTest, TheRosterChangesOnlyByWhatThePlayersDo) {
  const struct {
    const char* name;
    Bytes file;  // empty: no file
  } cases[] = {
      {"no file", {}},
      {"a sound file", Join({Header(1, 0), Record(4, "BUDI")})},
      {"a damaged file", Join({Header(-1, 0), Record(4, "BUDI")})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(File);
    if (!c.file.empty()) WriteFile(c.file);
    TKidList roster;
    roster.LoadFromFile(File);
    // Even a damaged file, read with a corrected count, does not count as a change; only choosing
    // players does in this test.
    EXPECT_FALSE(roster.Changed()) << "as read";
    roster.SelectPlayer("BUDI");
    roster.SelectPlayer("ANI");
    EXPECT_TRUE(roster.Changed());
    roster.SaveToFile(File);
    EXPECT_FALSE(roster.Changed()) << "as saved";
  }
}

// A damaged file that stays in its place (the game ended at the name entry)
// is not kept again at the next start.
TEST_F(RosterTest, TheSameDamagedContentIsKeptAsideOnce) {
  const Bytes damaged = Join({Header(-1, 0), Record(4, "BUDI")});
  WriteFile(damaged);
  // A new roster in each round stands for a new start of the game. It finds .bak1 with the same
  // content already there and names it again instead of making .bak2.
  for (int start = 0; start < 3; ++start) {
    TKidList roster;
    roster.LoadFromFile(File);
    roster.KeepDamagedFile(File);
    EXPECT_EQ(roster.KeptCopy, File + ".bak1");
  }
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"KIDKB.DAT", "KIDKB.DAT.bak1"}));
}

// Temporary files of saves are removed only when the process that wrote them
// has ended: another game's save in progress is never touched.
TEST_F(RosterTest, OnlyTheTemporaryFilesOfEndedProcessesAreCleanedUp) {
  // A child that ends at once gives a process id that surely existed. Waiting for it matters:
  // until then the id still belongs to an ended but uncollected process.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const struct {
    const char* name;
    pid_t writer;
    bool left;
  } cases[] = {
      {"a running process", ::getppid(), true},
      {"an ended process", ended, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The name carries the writer's process id after "tmp-", and the save goes by that id to
    // decide whether the file may go.
    const fs::path temporary = Dir / ("KIDKB.DAT.tmp-" + std::to_string(c.writer) + "-a1B2c3");
    std::ofstream(temporary) << "half a save";
    TKidList roster;
    roster.SelectPlayer("ANI");
    roster.SaveToFile(File);
    EXPECT_EQ(fs::exists(temporary), c.left);
    fs::remove(temporary);
  }
}
