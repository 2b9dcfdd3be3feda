// What the program does when its files are missing or damaged, or the
// display cannot be used.
#include <gtest/gtest.h>

#include <filesystem>

#include "E2eSupport.h"

using e2e::TGameFolder;

TEST(Failures, AMissingSongListIsReportedAndEndsTheProgramWritingNothing) {
  TGameFolder folder;
  folder.Remove("SongList.txt");
  const auto run = folder.Run("type budi\nkey Enter\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  // The box has to be the very first line printed. The driver still answers "state" after the
  // program has ended, and its exit code stays 0, since a reported failure is part of a normal
  // run.
  EXPECT_EQ(run.Lines.at(0), "box: Cannot open file SongList.txt");
  ASSERT_EQ(run.States.size(), 1u);
  EXPECT_TRUE(run.States[0]["ended"].AsBool());
  EXPECT_FALSE(folder.Exists("KIDKB.DAT"));
  EXPECT_FALSE(folder.Exists("LOG.txt"));
}

TEST(Failures, MissingPicturesOfTheScreensAreReportedAndTheScreensGoOn) {
  const struct {
    const char* missing;
    const char* box;
  } cases[] = {{"BedRoom.jpg", "Cannot open file BedRoom.jpg"}, {"Logo.jpg", "Cannot open file Logo.jpg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    TGameFolder folder;
    folder.Remove(c.missing);
    // Closing the main window does not ask as Esc does, so the missing picture's box is the only
    // one expected.
    const auto run = folder.Run("type budi\nkey Enter\nclose MainF\nstate\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Boxes, std::vector<std::string>{c.box});
    EXPECT_TRUE(run.States.at(0)["ended"].AsBool());
    // The missing picture does not keep the new player from being saved: 8 bytes of header and one
    // record of 36.
    EXPECT_EQ(folder.Read("KIDKB.DAT").size(), 44u);
  }
}

TEST(Failures, AWaitAnimationThatCannotBeReadKeepsThePicturesReadSoFar) {
  // The two damaged bundles fail at different points. "BM\x10" has three bytes, fewer than the 14
  // of a BMP file header, so the read runs out. The words are long enough for that header but do
  // not begin with "BM".
  const struct {
    const char* name;
    int pictures;          // whole pictures in the bundle; -1: no bundle
    const char* trailing;  // bytes after them
    const char* box;       // empty: no box
  } cases[] = {
      {"missing", -1, "", "Cannot open file kid.vkt"},
      {"one picture", 1, "", ""},
      {"a cut header after five pictures", 5, "BM\x10", "Stream read error"},
      {"no picture after five pictures", 5, "not a picture at all, just some words here", "Bitmap image is not valid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGameFolder folder;
    if (c.pictures < 0) {
      folder.Remove("kid.vkt");
    } else {
      // Only the wait screen's bundle is replaced; "Kid.VKT" stays whole, so an error can come
      // from the wait animation alone.
      folder.WriteKidBundle(c.pictures);
      auto bytes = folder.Read("kid.vkt");
      // The length is counted up to the terminating zero, so the trailing bytes must not contain a
      // zero themselves.
      bytes.insert(bytes.end(), c.trailing, c.trailing + std::string(c.trailing).size());
      folder.Write("kid.vkt", bytes);
    }
    const auto run = folder.Run("type budi\nkey Enter\nkey Enter\nframes 2\nkey Esc\nstate\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    // An empty box text stands for a run without boxes.
    EXPECT_EQ(run.Boxes, c.box[0] ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    const auto& state = run.States.at(0);
    EXPECT_TRUE(state["windows"]["MainF"]["visible"].AsBool());
    EXPECT_FALSE(state["windows"]["WaitF"]["visible"].AsBool());
    // The name was typed in small letters and is shown in capitals.
    EXPECT_EQ(state["wait"]["Label1"].AsString(), "Mohon BUDI menunggu sebentar...");
  }
}

TEST(Failures, AFileOfTheGameWindowThatCannotBeReadIsReportedAndWhatWasBuiltIsFreed) {
  // The counts follow the order of loading. The second panorama picture fails after one surface,
  // the child's bundle after five, and its 15 frames make 20. The door sentences add none, so the
  // rewards also fail at 20. The 28 before "Frame.jpg" fit three rewards, four quiz pictures and
  // the menu picture. A change of the loading order or of the fixture's counts changes these
  // numbers.
  const struct {
    const char* missing;
    int made;  // surfaces made before the failure
  } cases[] = {{"03rumah2.jpg", 1}, {"Kid.VKT", 5}, {"kata2.txt", 20}, {"Reward.VKT", 20}, {"Frame.jpg", 28}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    TGameFolder folder;
    folder.Remove(c.missing);
    const auto run = folder.Run("type budi\nkey Enter\nkey Enter\nframes 2\nkey Right\nstate\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Boxes, std::vector<std::string>{std::string("Cannot open file ") + c.missing});
    const auto& state = run.States.at(0);
    EXPECT_TRUE(state["windows"]["MainF"]["visible"].AsBool());
    EXPECT_FALSE(state["windows"]["GameF"]["visible"].AsBool());
    EXPECT_FALSE(state["windows"]["WaitF"]["visible"].AsBool());
    EXPECT_EQ(state["active"].AsString(), "MainF");
    const auto bytes = folder.Read("LOG.txt");
    const std::string log(bytes.begin(), bytes.end());
    // Counts how often a piece of text occurs in the log, moving on one character after each hit.
    const auto count = [&log](const std::string& part) {
      std::size_t n = 0;
      for (std::size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
      return n;
    };
    // The quote in the pattern closes the surface's name, so only lines about named surfaces count
    // and not the one about VideoDX.
    EXPECT_EQ(count("\" [CREATE]"), static_cast<std::size_t>(c.made));
    EXPECT_EQ(count("\" [DESTROY]"), static_cast<std::size_t>(c.made)) << "every surface made is freed";
    // The 19 characters are the 17 of the text and the line end. The display object must be the
    // last thing freed, after its surfaces.
    EXPECT_EQ(log.substr(log.size() - 19), "VideoDX [DESTROY]\r\n");
  }
}

namespace {

// The 54 header bytes of a 24-bit BMP of the given size whose image-size field
// announces dataSize bytes, then dataSize bytes of pixels.
std::vector<std::uint8_t> BmpHeaderOnly(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                        std::uint32_t dataSize) {
  // The file header's 14 bytes: the size is left 0, and the 54 says that the pixels start after
  // this header and the 40 bytes of the next one.
  std::vector<std::uint8_t> b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
  auto u16 = [&b](std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); };
  // The low half goes first, so both helpers write little-endian values.
  auto u32 = [&u16](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  u32(40), u32(static_cast<std::uint32_t>(width)), u32(static_cast<std::uint32_t>(height));
  // One plane, the bits a pixel, no compression and the announced size; the four zero fields after
  // them complete the 40 bytes.
  u16(1), u16(bits), u32(0), u32(dataSize);
  for (int i = 0; i < 4; ++i) u32(0);
  // The filler follows dataSize and not the width and height, so a header can announce far more
  // pixels than the file holds.
  b.resize(b.size() + dataSize, 0x55);
  return b;
}

}  // namespace

TEST(Failures, AZeroSizeFrameIsLoggedAndLeftOutWhileTheGamePlaysOn) {
  TGameFolder folder;
  // The child's first frame (facing the viewer) is 0 x 75: no surface can hold it.
  std::vector<std::uint8_t> bytes = BmpHeaderOnly(0, 75, 24, 0);
  const auto frames = folder.Read("Kid.VKT");
  // The size of the frame to cut out: two headers and 75 rows of 60 x 3 = 180 bytes. As 180 is a
  // multiple of four, the rows have no padding.
  const std::ptrdiff_t firstFrameSize = 14 + 40 + 180 * 75;
  // The other 14 frames follow unchanged, so each keeps its place in the bundle.
  bytes.insert(bytes.end(), frames.begin() + firstFrameSize, frames.end());
  folder.Write("Kid.VKT", bytes);
  const auto run = folder.Run("type budi\nkey Enter\nkey Enter\nframes 2\nkey Right\nkey Right\nframes 2\n"
                              "key Enter\nframes 2\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  // The message is put together only when the check fails, so at(0) is not reached for an empty
  // list.
  EXPECT_TRUE(run.Boxes.empty()) << run.Boxes.at(0);
  const auto& state = run.States.at(0);
  EXPECT_TRUE(state["windows"]["GameF"]["visible"].AsBool());
  EXPECT_EQ(state["active"].AsString(), "GameF");
  const auto log = folder.Read("LOG.txt");
  const std::string text(log.begin(), log.end());
  // The surface's name holds two zero bytes. They are added as a counted string, because a plain
  // literal would end at the first of them.
  const std::string firstName = std::string("\xCA") + std::string(2, '\0') + "Kid.VKT";
  EXPECT_NE(text.find("VideoDX add surface \"" + firstName + "\" FAILED!"), std::string::npos);
}

TEST(Failures, APictureBombIsRefusedAndLeadsBackToTheMainScreen) {
  TGameFolder folder;
  // 1.1 KB announcing twenty 4096 x 4096 pictures of 32 bits.
  std::vector<std::uint8_t> bomb;
  for (int i = 0; i < 20; ++i) {
    // Each entry is 54 header bytes and one pixel byte, so twenty make 1100 bytes. Each announces
    // 4096 x 4096 x 4 bytes, which is 64 MB, and together they would need 1280 MB.
    const auto picture = BmpHeaderOnly(4096, 4096, 32, 1);
    bomb.insert(bomb.end(), picture.begin(), picture.end());
  }
  // The rewards are read after the panorama and the child's frames, so the refusal comes when the
  // game window is already partly built.
  folder.Write("Reward.VKT", bomb);
  const auto run = folder.Run("type budi\nkey Enter\nkey Enter\nframes 2\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  // Exactly one box: the loading stops at the refusal and does not report every picture of the
  // bundle.
  EXPECT_EQ(run.Boxes, std::vector<std::string>{"Out of memory"});
  const auto& state = run.States.at(0);
  EXPECT_TRUE(state["windows"]["MainF"]["visible"].AsBool());
  EXPECT_FALSE(state["windows"]["GameF"]["visible"].AsBool());
  EXPECT_FALSE(state["windows"]["WaitF"]["visible"].AsBool());
}
