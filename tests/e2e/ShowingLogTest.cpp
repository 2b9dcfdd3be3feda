// The log of a showing of the game window and the presenter's failure.
#include <gtest/gtest.h>

#include "E2eSupport.h"

using e2e::TGameFolder;

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

const std::string Rule(36, '=');

}  // namespace

TEST(ShowingLog, AShowingWritesTheCreationAndDestructionOfItsPresenter) {
  TGameFolder folder;
  const auto run = folder.Run("type budi\nkey Enter\nkey Enter\nframes 3\nkey Esc\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(Text(folder.Read("LOG.txt")),
            Lines({"VideoDX [CREATE]", "UVideoDXWin [CREATE]", Rule.c_str(), Rule.c_str(),
                   "      VideoDX Back buffer = NIL", Rule.c_str(), "UVideoDXWin [DESTROY]",
                   "      VideoDX Primary display = NIL", "VideoDX [DESTROY]"}));
}

TEST(ShowingLog, APresenterThatCannotBeCreatedIsLoggedAndTheWindowStillWorks) {
  TGameFolder folder;
  const auto run = folder.Run(
      "type budi\nkey Enter\nfail-display 0x80004005\nkey Enter\nframes 5\nstate\nkey Esc\nstate\n"
      "key Enter\nframes 2\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  ASSERT_EQ(run.States.size(), 3u);
  EXPECT_TRUE(run.Boxes.empty());
  const auto& failed = run.States[0];
  EXPECT_TRUE(failed["windows"]["GameF"]["visible"].AsBool());
  EXPECT_EQ(failed["game"]["frames"].AsInt(), 0);
  EXPECT_TRUE(run.States[1]["windows"]["MainF"]["visible"].AsBool()) << "Esc still closes the window";
  EXPECT_FALSE(run.States[1]["windows"]["GameF"]["visible"].AsBool());
  EXPECT_EQ(run.States[2]["game"]["frames"].AsInt(), 2) << "the next showing renders again";
}

TEST(ShowingLog, TheFailedPresentersLogHoldsTheErrorBlock) {
  TGameFolder folder;
  const auto run = folder.Run("type budi\nkey Enter\nfail-display 0x80004005\nkey Enter\nframes 2\nkey Esc\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(Text(folder.Read("LOG.txt")),
            Lines({"VideoDX [CREATE]", "____________________________________", "TVideoDXWin", "Generic failure.",
                   "------------------------------------", Rule.c_str(), "UVideoDXWin [DESTROY]",
                   "VideoDX [DESTROY]"}));
}

TEST(ShowingLog, LostSurfacesAreRestoredAndTheNextFrameShowsAgain) {
  TGameFolder folder;
  const auto run = folder.Run("type budi\nkey Enter\nkey Enter\nframes 2\nlose-surfaces\nframes 3\nstate\nkey Esc\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(run.States.at(0)["game"]["frames"].AsInt(), 5);
  const std::string log = Text(folder.Read("LOG.txt"));
  EXPECT_NE(log.find(Lines({"____________________________________", "TVideoDXWin",
                            "Access to this surface is being refused because the surface memory is gone. The "
                            "DirectDrawSurface object representing this surface should have Restore called on it.",
                            "------------------------------------", "    VideoDX preare to restore all"})),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("TVideoDXWin", log.find("preare")), std::string::npos) << "one loss, one restore";
}

TEST(ShowingLog, AScriptEndingInTheGameWindowLeavesTheLogAsItWas) {
  TGameFolder folder;
  const auto run = folder.Run("type budi\nkey Enter\nkey Enter\nframes 2\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(Text(folder.Read("LOG.txt")), Lines({"VideoDX [CREATE]", "UVideoDXWin [CREATE]", Rule.c_str()}));
  EXPECT_FALSE(folder.Exists("KIDKB.DAT"));
}
