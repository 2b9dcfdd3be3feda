// The note lists the tunes are written in: what a line of notes means, and the
// mistakes the reader refuses instead of playing wrong music.
#include <gtest/gtest.h>

#include <string>

#include "CairoRaster.h"
#include "NoteList.h"

using namespace assetgen;

namespace {

constexpr std::int64_t Q = kTicksPerQuarter;

Tune OneTrack(const std::string& notes, const std::string& meter = "4/4") {
  return ParseTune("tempo 120\nmeter " + meter + "\ntrack t program 0 volume 90\npart A\nt " + notes +
                   "\nplay A\n");
}

}  // namespace

TEST(NoteList, NotesBecomePitchesAndLengths) {
  struct Case {
    const char* Notes;
    int Pitch;
    std::int64_t Length;
  };
  for (const Case& c : {Case{"| c4:1 |", 60, 4 * Q}, {"| c#4:1 |", 61, 4 * Q}, {"| cs4:1 |", 61, 4 * Q},
                        {"| bb3:1 |", 58, 4 * Q}, {"| a4:2. r:4 |", 69, 3 * Q}, {"| g2:8. r:16 r:2. |", 43, Q * 3 / 4},
                        {"| e5:8t e5 e5 r:4 r:2 |", 76, Q / 3}}) {
    const Tune tune = OneTrack(c.Notes);
    ASSERT_FALSE(tune.Tracks[0].Notes.empty()) << c.Notes;
    EXPECT_EQ(tune.Tracks[0].Notes[0].Pitch, c.Pitch) << c.Notes;
    EXPECT_EQ(tune.Tracks[0].Notes[0].Length, c.Length) << c.Notes;
    EXPECT_EQ(tune.LengthTicks, 4 * Q) << c.Notes;
  }
}

TEST(NoteList, LengthsCarryOnChordsSoundTogetherAndBarsRepeat) {
  const Tune tune = OneTrack("| c4:8 e4 g4:4 c4+e4+g4:2 |*2");
  const auto& notes = tune.Tracks[0].Notes;
  ASSERT_EQ(notes.size(), 12u);
  EXPECT_EQ(notes[1].Start, Q / 2);
  EXPECT_EQ(notes[1].Length, Q / 2);  // e4 keeps the eighth of c4
  EXPECT_EQ(notes[3].Start, 2 * Q);
  EXPECT_EQ(notes[4].Start, 2 * Q);  // the chord's notes start together
  EXPECT_EQ(notes[6].Start, 4 * Q);  // the second time round
  EXPECT_EQ(tune.LengthTicks, 8 * Q);
}

TEST(NoteList, PartsPlayInTheOrderGivenAndTheMeterSetsTheBar) {
  const Tune tune = ParseTune(
      "tempo 90\nmeter 3/4\ntrack a program 73 volume 90\ntrack d drums\n"
      "part X\na | c5:2. |\nd | k:4 s s |\npart Y\na | e5:2. | g5:2. |\nplay Y X Y\n");
  EXPECT_EQ(tune.LengthTicks, 5 * 3 * Q);
  EXPECT_EQ(tune.Tracks[0].Notes[2].Pitch, 72);  // X comes second
  EXPECT_EQ(tune.Tracks[0].Notes[2].Start, 6 * Q);
  EXPECT_EQ(tune.Tracks[1].Channel, 9);
  EXPECT_EQ(tune.Tracks[1].Notes[0].Pitch, 36);  // kick drum
  EXPECT_EQ(tune.Tracks[1].Notes[0].Start, 6 * Q);  // silent where X is not playing
  EXPECT_NEAR(tune.Seconds(), 10.0, 1e-9);
}

TEST(NoteList, MistakesAreRefusedWithTheirLine) {
  for (const char* notes : {"| c4:4 d4 e4 |",      // a bar one beat short
                            "| c4:2 d4 e4 |",      // a bar one beat too long
                            "| h4:1 |",            // no such note
                            "| c4:3 r:4 |",        // no such length
                            "| c4:1",              // bar not closed
                            "*2 | c4:1 |"}) {      // repeat of nothing
    EXPECT_THROW(OneTrack(notes), ToolError) << notes;
  }
  EXPECT_THROW(ParseTune("track a\ntrack b\npart A\na | c4:1 |\nb | c4:1 | c4:1 |\nplay A\n"), ToolError)
      << "tracks of one part differ in length";
  EXPECT_THROW(ParseTune("track a\npart A\na | c4:1 |\nplay B\n"), ToolError) << "unknown part";
}
