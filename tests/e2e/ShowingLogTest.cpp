// The log of a showing of the game window and the presenter's failure.
#include <gtest/gtest.h>

#include "E2eSupport.h"

using e2e::TGameFolder;

namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The log's lines, each ended by CR LF. Surface names of bundle pictures may
// hold zero bytes.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string Rule(36, '=');

// The name of a bundle's picture surface: 0xCA, the low 16 bits of the
// picture's offset in the file, then the file name. By hand: the child's frame
// 5 starts at 5 * 13554 = 67770 = 65536 + 0x08BA, so its key is CA BA 08 and
// "Kid.VKT"; reward 1 starts at 14454 = 0x3876, key CA 76 38 "Reward.VKT".
std::string BundleKey(std::int64_t offset, const std::string& file) {
  return std::string(1, '\xCA') + static_cast<char>(offset & 0xFF) + static_cast<char>((offset >> 8) & 0xFF) + file;
}

// A BMP of 24 bits: 54 header bytes and rows padded to four bytes.
std::int64_t BmpSize(int width, int height) { return 54 + ((width * 3 + 3) / 4 * 4) * std::int64_t{height}; }

struct TSurfaceName {
  std::string Name;
  int Width, Height;
};

// Every surface of a showing, in the order the game window creates them: the
// panorama, the child's frames, then the quiz's rewards, backgrounds (all at
// the first one's size), menu and question frame.
std::vector<TSurfaceName> ShowingSurfaces() {
  std::vector<TSurfaceName> surfaces;
  for (const char* file : e2e::PanoramaFiles) surfaces.push_back({file, e2e::PanoramaWidth, e2e::PanoramaHeight});
  for (int i = 0; i < 15; ++i)
    surfaces.push_back({BundleKey(i * BmpSize(e2e::KidWidth, e2e::KidHeight), "Kid.VKT"), e2e::KidWidth, e2e::KidHeight});
  for (int i = 0; i < e2e::RewardCount; ++i)
    surfaces.push_back(
        {BundleKey(i * BmpSize(e2e::RewardWidth, e2e::RewardHeight), "Reward.VKT"), e2e::RewardWidth, e2e::RewardHeight});
  for (const char* file : {"Frog.jpg", "Cat.jpg", "Girl.jpg", "caravan.jpg"}) surfaces.push_back({file, 400, 300});
  surfaces.push_back({"Select.bmp", e2e::SelectWidth, e2e::SelectHeight});
  surfaces.push_back({"Frame.jpg", 400, 300});
  return surfaces;
}

std::string Created(const TSurfaceName& s) {
  return Lines({("      VideoDX try create surface = " + s.Name + " [" + std::to_string(s.Width) + "," +
                 std::to_string(s.Height) + "]"),
                ("Surface \"" + s.Name + "\" [CREATE]"), ("      Surface \"" + s.Name + "\" has picture")});
}

std::string Destroyed(const TSurfaceName& s) {
  return Lines({("      Surface try to delete = " + s.Name), ("Surface \"" + s.Name + "\" [DESTROY]")});
}

std::string CreationOfEverySurface() {
  std::string text;
  for (const auto& s : ShowingSurfaces()) text += Created(s);
  return text;
}

// The quiz frees its menu and frame first, then its backgrounds and rewards;
// then the child's frames and the panorama go, each in the order made.
std::string DestructionOfEverySurface() {
  const auto all = ShowingSurfaces();
  const std::size_t kid = 5, rewards = kid + 15, backgrounds = rewards + e2e::RewardCount, select = backgrounds + 4;
  std::string text = Destroyed(all[select + 1]) + Destroyed(all[select]);
  for (std::size_t i = backgrounds; i < select; ++i) text += Destroyed(all[i]);
  for (std::size_t i = rewards; i < backgrounds; ++i) text += Destroyed(all[i]);
  for (std::size_t i = kid; i < rewards; ++i) text += Destroyed(all[i]);
  for (std::size_t i = 0; i < kid; ++i) text += Destroyed(all[i]);
  return text;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(ShowingLog, AShowingWritesTheCreationAndDestructionOfItsPresenter) {
  TGameFolder folder;
  const auto run = folder.Run("type budi\nkey Enter\nkey Enter\nframes 3\nkey Esc\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(Text(folder.Read("LOG.txt")),
            Lines({"VideoDX [CREATE]", "UVideoDXWin [CREATE]", Rule}) + CreationOfEverySurface() +
                DestructionOfEverySurface() +
                Lines({Rule, "      VideoDX Back buffer = NIL", Rule, "UVideoDXWin [DESTROY]",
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
  // Without a DirectDraw object every surface the actors ask for is refused
  // and reported; nothing is made, so nothing is freed.
  std::string refused;
  for (const auto& s : ShowingSurfaces())
    refused += Lines({("    VideoDX add surface \"" + s.Name + "\" FAILED!"), "____________________________________",
                      "TVideoDXWin", "DirectDraw received a pointer that was an invalid DirectDraw object.",
                      "------------------------------------"});
  EXPECT_EQ(Text(folder.Read("LOG.txt")),
            Lines({"VideoDX [CREATE]", "____________________________________", "TVideoDXWin", "Generic failure.",
                   "------------------------------------"}) +
                refused + Lines({Rule, "UVideoDXWin [DESTROY]", "VideoDX [DESTROY]"}));
}

TEST(ShowingLog, LostSurfacesAreRestoredAndTheNextFrameShowsAgain) {
  TGameFolder folder;
  const auto run = folder.Run("type budi\nkey Enter\nkey Enter\nframes 2\nlose-surfaces\nframes 3\nstate\nkey Esc\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(run.States.at(0)["game"]["frames"].AsInt(), 5);
  const std::string log = Text(folder.Read("LOG.txt"));
  // The first copy of the next frame, the panorama's picture, meets the loss:
  // that copy is given up and every surface of the showing is read again.
  EXPECT_NE(log.find(Lines({"(Rectangle Invalid) => VideoDXWin->DrawAll D= [0,0][400,300] S= [0,0][400,300]",
                            "    VideoDX preare to restore all"})),
            std::string::npos)
      << log;
  EXPECT_EQ(Count(log, "preare"), 1u) << "one loss, one restore";
  EXPECT_EQ(Count(log, "    VideoDX restoring surface\r\n"), ShowingSurfaces().size());
  EXPECT_EQ(Count(log, "Rectangle Invalid"), 1u);
}

TEST(ShowingLog, AScriptEndingInTheGameWindowLeavesTheLogAsItWas) {
  TGameFolder folder;
  // BUDI is in the roster: choosing him changes what only a close saves.
  const auto roster = e2e::RosterBytes({{"ANI", 5, 5, 0, 0x808000}, {"BUDI", 3, 3, 0, 0x0000FF}}, 0);
  folder.Write("KIDKB.DAT", roster);
  const auto run = folder.Run("type budi\nkey Enter\nkey Enter\nframes 2\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(Text(folder.Read("LOG.txt")),
            Lines({"VideoDX [CREATE]", "UVideoDXWin [CREATE]", Rule}) + CreationOfEverySurface());
  EXPECT_EQ(folder.Read("KIDKB.DAT"), roster);
}
