// Turning a picture bundle into named surfaces, and reading a bundle picture
// back after surface loss.
#include <memory>

#include "SysUtils.h"
#include "UBundle.h"
#include "USurfaceDX.h"
#include "UVideoDXWin.h"
#include "VideoTestSupport.h"

using namespace videotest;

namespace {

// Builds a bundle picture's name: the byte 0xCA, the low and high byte of its offset, then the
// file name. Offset 13554 = 0x34F2 is Key(0xF2, 0x34, ...). The braces build the string from
// characters one by one, so a zero byte is kept and does not end it.
std::string Key(std::uint8_t low, std::uint8_t high, const std::string& file) {
  return std::string{'\xCA', static_cast<char>(low), static_cast<char>(high)} + file;
}

class LoadBundleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Starts as a failure, so the check below passes only if the constructor stored DD_OK.
    HRESULT result = DDERR_GENERIC;
    Video = std::make_unique<TVideoDXWin>(&Log, &Window, 8, 8, 0, 0, result);
    ASSERT_EQ(result, DD_OK);
  }
  void TearDown() override {
    // The list owns its surfaces, and they go before the video that registered them. Null entries
    // from refused surfaces are harmless to delete.
    for (TSurfaceDX* surface : List) delete surface;
    Video.reset();
    EngineTest::TearDown();
  }
  // Sums the sizes of the buckets, so it counts registered surfaces and not the empty entries of
  // List.
  int Registered() const {
    int count = 0;
    Video->Surfaces.ForEach([&](const THashTable::TBucket& bucket) { count += bucket.size(); });
    return count;
  }

  TFakeWindow Window{{0, 0}, 8, 8};
  std::unique_ptr<TVideoDXWin> Video;
  std::vector<TSurfaceDX*> List;
};

TEST_F(LoadBundleTest, PicturesBecomeSurfacesNamedByTheirOffset) {
  const std::vector<TPixelImage> pictures = {PatternImage(60, 75, 1), PatternImage(2, 2, 2)};
  WriteBundle("Kid.VKT", pictures);
  List.push_back(Video->AddSurface("Frog.jpg", 1, 1, nullptr));  // stays in front
  const std::size_t start = Log->Lines.size();
  // LoadBundle appends to the list, so the pictures follow Frog.jpg at indexes 1 and 2.
  Video->LoadBundle("Kid.VKT", List);

  ASSERT_EQ(List.size(), 3u);
  EXPECT_EQ(List[0]->Name, "Frog.jpg");
  // 14 + 40 + 180 x 75 = 13554 = 0x34F2 bytes into the bundle.
  const std::string names[] = {Key(0x00, 0x00, "Kid.VKT"), Key(0xF2, 0x34, "Kid.VKT")};
  for (int i = 0; i < 2; ++i) {
    TSurfaceDX& surface = *List[i + 1];
    EXPECT_EQ(surface.Name, names[i]);
    EXPECT_EQ(surface.Surface->Pixels().Pixels, pictures[i].Pixels) << i;
    EXPECT_EQ(surface.ColorKey, clBlack);
    EXPECT_EQ(Video->Surfaces.Find(surface.Name, &surface), &surface);
  }
  EXPECT_EQ(LinesFrom(start), (std::vector<std::string>{
                                  "      VideoDX try create surface = " + names[0] + " [60,75]",
                                  "Surface \"" + names[0] + "\" [CREATE]",
                                  "      Surface \"" + names[0] + "\" has picture",
                                  "      VideoDX try create surface = " + names[1] + " [2,2]",
                                  "Surface \"" + names[1] + "\" [CREATE]",
                                  "      Surface \"" + names[1] + "\" has picture",
                              }));
  // The escape \x34 ends before K, which is no hex digit, so the name's bytes are CA F2 34
  // followed by the file name.
  EXPECT_NE(LogFile().find("\xCA\xF2\x34Kid.VKT [2,2]\r\n"), std::string::npos)
      << "raw name bytes in the file";
}

TEST_F(LoadBundleTest, RefusedSurfaceLeavesAnEmptyEntrySoNumbersHold) {
  WriteBundle("Reward.VKT", {PatternImage(3, 3, 1), PatternImage(4, 4, 2)});
  // Only the first picture's surface is refused; the second succeeds and must still land at index
  // 1.
  TDDrawDisplay::Instance().FailNextCreateSurfaces(1);
  Video->LoadBundle("Reward.VKT", List);
  ASSERT_EQ(List.size(), 2u);
  EXPECT_EQ(List[0], nullptr);
  ASSERT_NE(List[1], nullptr);
  EXPECT_EQ(List[1]->Width, 4);
  EXPECT_EQ(Registered(), 1);
  // Drawing an empty entry is answered with an error code, so callers may pass on what the list
  // holds.
  EXPECT_EQ(Video->Draw({0, 0, 3, 3}, List[0], {0, 0, 3, 3}), DDERR_INVALIDPARAMS);
}

TEST_F(LoadBundleTest, EmptyMissingAndDamagedBundles) {
  // A file of no bytes holds no pictures and is no error, unlike a missing file.
  WriteFileBytes("Empty.VKT", {});
  Video->LoadBundle("Empty.VKT", List);
  EXPECT_TRUE(List.empty());

  try {
    Video->LoadBundle("Reward.VKT", List);
    ADD_FAILURE() << "a missing bundle must raise";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file Reward.VKT");
  }
  EXPECT_TRUE(List.empty());

  std::vector<std::uint8_t> bytes = BmpBytes(PatternImage(2, 2, 1));
  // Sixteen bytes that start with XY where a bitmap starts with BM. They follow a good 2 x 2
  // picture, so the loader meets them only after it has registered one surface.
  const std::vector<std::uint8_t> junk = {'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  bytes.insert(bytes.end(), junk.begin(), junk.end());
  WriteFileBytes("Damaged.VKT", bytes);
  EXPECT_THROW(Video->LoadBundle("Damaged.VKT", List), EInvalidGraphic);
  ASSERT_EQ(List.size(), 1u) << "the picture before the damage stays";
  EXPECT_EQ(Registered(), 1);
}

// A picture of width 0 is read like any other; its surface cannot be made,
// which is logged, and its number stays taken by an empty entry.
TEST_F(LoadBundleTest, ZeroWidePictureLeavesAnEmptyEntryAndTheRestLoads) {
  std::vector<std::uint8_t> bytes = BmpBytes(PatternImage(1, 1, 1));
  // 14 bytes of file header and 40 of info header. With no pixels behind them the next picture
  // starts at offset 54, the number its name must carry.
  bytes.resize(54);                              // headers only
  // The width is little-endian from byte 18 and was 1, so clearing the low byte makes it 0.
  bytes[18] = 0;                                 // width 0
  bytes[34] = bytes[35] = bytes[36] = bytes[37] = 0;  // image size 0
  const std::vector<std::uint8_t> second = BmpBytes(PatternImage(2, 2, 2));
  bytes.insert(bytes.end(), second.begin(), second.end());
  WriteFileBytes("Kid.VKT", bytes);
  const std::size_t start = Log->Lines.size();
  Video->LoadBundle("Kid.VKT", List);
  ASSERT_EQ(List.size(), 2u);
  EXPECT_EQ(List[0], nullptr);
  ASSERT_NE(List[1], nullptr);
  EXPECT_EQ(List[1]->Name, Key(54, 0, "Kid.VKT"));
  ASSERT_FALSE(LinesFrom(start).empty());
  EXPECT_EQ(LinesFrom(start)[0], "    VideoDX add surface \"" + Key(0, 0, "Kid.VKT") + "\" FAILED!");
}

// A bundle of pictures that announce far more pixels than their bytes hold is
// refused once the bundle's pixels run out, before they are allocated.
TEST_F(LoadBundleTest, PictureBombIsRefusedBeyondTheBundlesPixelBudget) {
  // Each of the 20 pictures is 55 bytes long but announces 4096 x 4096 pixels: the bytes 00 10
  // read as 0x1000 = 4096. At 32 bits per pixel that would be 64 MB apiece.
  std::vector<std::uint8_t> bomb;
  for (int i = 0; i < 20; ++i) {
    std::vector<std::uint8_t> picture = BmpBytes(PatternImage(1, 1, 1));
    picture.resize(55);  // headers and one byte of pixels
    picture[18] = 0x00, picture[19] = 0x10;  // 4096 wide
    picture[22] = 0x00, picture[23] = 0x10;  // 4096 high
    picture[28] = 32;                        // bits per pixel
    picture[34] = 1, picture[35] = picture[36] = picture[37] = 0;  // image size 1
    bomb.insert(bomb.end(), picture.begin(), picture.end());
  }
  WriteFileBytes("Kid.VKT", bomb);
  // The refused first surface still leaves an entry in the list, so the count below is not
  // disturbed.
  TDDrawDisplay::Instance().FailNextCreateSurfaces(1);  // spares the test a 64 MB surface
  try {
    Video->LoadBundle("Kid.VKT", List);
    ADD_FAILURE() << "the bomb was loaded";
  } catch (const EOutOfMemory& e) {
    EXPECT_EQ(e.Message(), "Out of memory");
  }
  // The list ends with as many entries as whole pictures fit the budget; the next one raises. The
  // 20 pictures must therefore need more than the budget, or nothing is thrown.
  EXPECT_EQ(List.size(), static_cast<std::size_t>(kBundlePixelBudget / (4096 * 4096)));
}

TEST_F(LoadBundleTest, PictureBeyond64KiBIsReadBackFromItsWholeOffset) {
  // 14 + 40 + 452 x 149 = 67402 bytes, so the second picture starts past 65536
  // and its name keeps only 67402 - 65536 = 1866 = 0x074A.
  const std::vector<TPixelImage> pictures = {PatternImage(150, 149, 1), PatternImage(3, 3, 2)};
  // A row of 150 pixels has 450 bytes, padded to 452 because bitmap rows end on a multiple of
  // four.
  WriteBundle("Big.VKT", pictures);
  Video->LoadBundle("Big.VKT", List);
  ASSERT_EQ(List.size(), 2u);
  EXPECT_EQ(List[1]->Name, Key(0x4A, 0x07, "Big.VKT"));
  // -1 marks a picture whose name already gives its offset. The second needs the field, since its
  // name alone would lead to byte 1866.
  EXPECT_EQ(List[0]->BundleOffset, -1);
  EXPECT_EQ(List[1]->BundleOffset, 67402);

  TDDrawDisplay::Instance().LoseAllSurfaces();
  const std::size_t start = Log->Lines.size();
  EXPECT_EQ(List[1]->Restore(), DD_OK);
  EXPECT_EQ(LinesFrom(start),
            (std::vector<std::string>{"    Surface \"Big.VKT\" restore STREAM bitmap #67402",
                                      "      Surface \"" + List[1]->Name + "\" has picture"}));
  EXPECT_EQ(List[1]->Surface->Pixels().Pixels, pictures[1].Pixels);

  // Below 65536 the name alone finds the picture.
  EXPECT_EQ(List[0]->Restore(), DD_OK);
  // The first restore logged two lines, so this one starts at start + 2.
  EXPECT_EQ(Log->Lines[start + 2], "    Surface \"Big.VKT\" restore STREAM bitmap #0");
  EXPECT_EQ(List[0]->Surface->Pixels().Pixels, pictures[0].Pixels);
}

}  // namespace
