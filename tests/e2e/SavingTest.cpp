// The roster reaches the disk while the game goes on, not only when it closes.
#include <gtest/gtest.h>

#include "E2eSupport.h"

using e2e::TDriverSession;
using e2e::TGameFolder;

namespace {

// Layout of KIDKB.DAT: a header, then records of equal size with the score at a fixed place in
// each. Player 1's score thus starts at byte 8 + 36 + 20 = 64.
constexpr std::size_t kHeaderSize = 8, kRecordSize = 36, kScoreOffset = 20;

// The score is stored with its lowest byte first, so the loop starts at the highest: bytes 44, 1,
// 0, 0 give 1 * 256 + 44 = 300. A file too short for that player gives -1, which cannot pass for
// the positive score the test expects.
std::int32_t ScoreInFile(const std::vector<std::uint8_t>& roster, std::size_t player) {
  std::int32_t score = 0;
  const std::size_t at = kHeaderSize + player * kRecordSize + kScoreOffset;
  if (roster.size() < at + 4) return -1;
  for (int i = 3; i >= 0; --i) score = score * 256 + roster[at + static_cast<std::size_t>(i)];
  return score;
}

}  // namespace

TEST(Saving, ANewPlayerAndEachScoredAnswerAreOnDiskAtOnceAsACloseWouldWriteThem) {
  TGameFolder folder;
  const auto before = e2e::RosterBytes({{"ANI", 12, 6, 1, 0x808000}}, 0);
  folder.Write("KIDKB.DAT", before);
  TDriverSession driver(folder);
  driver.Send("clock 43200000\ntype budi\nkey Enter");
  // The reply is not used, but waiting for it ensures that the name has been entered before the
  // file is read.
  driver.State();
  const auto afterName = folder.Read("KIDKB.DAT");
  ASSERT_EQ(afterName.size(), kHeaderSize + 2 * kRecordSize) << "the new player is saved";
  auto expected = e2e::RosterBytes({{"ANI", 12, 6, 1, 0x808000}}, 1);
  // The expected bytes are built for ANI alone, so their count says 1 and is set to 2 by hand. The
  // comparison covers the header and ANI's record, 44 bytes; of BUDI's record just the size is
  // checked.
  expected[0] = 2;
  EXPECT_EQ(std::vector<std::uint8_t>(afterName.begin(), afterName.begin() + kHeaderSize + kRecordSize), expected)
      << "count 2, BUDI current";

  // Door 2, the column layout, then the question's answer.
  driver.Send("key Enter\nkey Right 75\nkey Enter\nframes 191\nkey 2\nframes 1");
  const TJsonValue question = driver.State();
  EXPECT_EQ(folder.Read("KIDKB.DAT"), afterName) << "nothing saved before an answer";
  std::string typed;
  for (char digit : std::to_string(question["game"]["Quiz"]["Expected"].AsInt()))
    typed += std::string("key ") + digit + "\n";
  driver.Send(typed + "key Enter");
  const TJsonValue scored = driver.State();
  const auto afterAnswer = folder.Read("KIDKB.DAT");
  // BUDI is still at index 1 after scoring because ANI's 12 points keep her ahead, so the state
  // and the file are read at the same place.
  const std::int64_t score = scored["roster"]["players"][1]["Score"].AsInt();
  EXPECT_GT(score, 0);
  EXPECT_EQ(ScoreInFile(afterAnswer, 1), score) << "the score is on disk without a close";

  // Both windows are closed in turn so that the game ends by itself. The bytes must then equal
  // those saved after the answer, which shows that the close had nothing left to add.
  driver.Send("close GameF\nframes 1\nclose MainF\nstate");
  EXPECT_TRUE(TJsonValue::Parse(driver.ReadLine())["ended"].AsBool());
  EXPECT_EQ(driver.Finish(), 0) << driver.Errors();
  EXPECT_EQ(folder.Read("KIDKB.DAT"), afterAnswer) << "a close writes the same bytes";
  EXPECT_TRUE(driver.Boxes().empty());
}

// The new name and three right answers each call for a save that cannot succeed. One message for
// all of them, three counted answers and a game window still open show that the failure does not
// interrupt play.
TEST(Saving, AFailedSaveDuringPlayIsReportedOnceAndTheGameGoesOn) {
  TGameFolder folder;
  // A folder in the roster file's place: it can never be replaced.
  std::filesystem::create_directory(folder.File("KIDKB.DAT"));
  TDriverSession driver(folder);
  driver.Send("clock 43200000\ntype budi\nkey Enter\nkey Enter\nkey Right 75\nkey Enter\nframes 191\nkey 2\nframes 1");
  for (int answer = 0; answer < 3; ++answer) {
    const TJsonValue question = driver.State();
    std::string typed;
    for (char digit : std::to_string(question["game"]["Quiz"]["Expected"].AsInt()))
      typed += std::string("key ") + digit + "\n";
    // The frame after Enter lets the result screen run before Space leaves it; the second frame
    // brings the next question, whose answer the next pass reads.
    driver.Send(typed + "key Enter\nframes 1\nkey Space\nframes 1");
  }
  const TJsonValue state = driver.State();
  EXPECT_EQ(state["roster"]["players"][0]["Correct"].AsInt(), 3);
  EXPECT_TRUE(state["windows"]["GameF"]["visible"].AsBool());
  EXPECT_EQ(driver.Boxes(), std::vector<std::string>{"Cannot create file KIDKB.DAT"});
  driver.Finish();
}
