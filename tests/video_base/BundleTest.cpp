/*
 * Checks how pictures stored back to back in one file are read and how each gets a key. Reading
 * moves the stream to the start of the next picture, so the position before each read is the
 * offset that goes into that picture's key. Splitting a key gives back the name and the low 16
 * bits of the offset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BmpFixture.h"
#include "Classes.h"
#include "SysUtils.h"
#include "UBundle.h"

TEST(BundlePictureKey, HoldsMarkerOffsetBytesAndTheNameAsGiven) {
  // The offset is stored low byte first: 13554 is 0x34F2, hence F2 then 34. The strings need
  // explicit lengths because a zero byte would otherwise end them.
  const struct { std::int64_t offset; std::string file, key; std::uint16_t back; } cases[] = {
      {0, "Kid.VKT", std::string("\xCA\x00\x00Kid.VKT", 10), 0},
      {13554, "kid.vkt", std::string("\xCA\xF2\x34kid.vkt", 10), 13554},
      {0x0D0A, "R", std::string("\xCA\x0A\x0DR", 4), 0x0D0A},
      {65536 + 5, "Reward.VKT", std::string("\xCA\x05\x00Reward.VKT", 13), 5},  // 16 bits only
      {7, "", std::string("\xCA\x07\x00", 3), 7},
  };
  for (const auto& c : cases) {
    const std::string key = BundlePictureKey(c.offset, c.file);
    EXPECT_EQ(key, c.key) << c.offset;
    std::uint16_t offset = 0;
    std::string file = "unchanged";
    ASSERT_TRUE(SplitBundlePictureKey(key, offset, file));
    EXPECT_EQ(offset, c.back);
    EXPECT_EQ(file, c.file);
  }
}

TEST(BundlePictureKey, OtherNamesAreNotKeys) {
  // The third name is one byte short of the marker and offset, and the last begins with the letter
  // x, not the marker byte. A refusal must leave both outputs untouched.
  for (const std::string& name : {std::string("Frog.jpg"), std::string(), std::string("\xCA\x01", 2),
                                 std::string("xCA\x00\x00", 5)}) {
    std::uint16_t offset = 9;
    std::string file = "unchanged";
    EXPECT_FALSE(SplitBundlePictureKey(name, offset, file));
    EXPECT_EQ(offset, 9);
    EXPECT_EQ(file, "unchanged");
  }
}

TEST(ReadBundlePicture, ReadsPicturesInFileOrderUntilTheBytesRunOut) {
  TBmpFixture first;
  first.Width = 60, first.Height = 75;
  // 60 pixels take 180 bytes a row, already a multiple of four. With 54 header bytes, 75 rows put
  // the next picture at 13554.
  first.PixelBytes.assign(180 * 75, 0x10);
  TBmpFixture last;  // rows cut short by the end of the file
  last.Width = 2, last.Height = 2;
  // One row of two: six colour bytes and two of padding. Rows are stored bottom first, so the
  // missing top row reads as black.
  last.PixelBytes = {1, 2, 3, 4, 5, 6, 0, 0};
  std::vector<std::uint8_t> bundle = first.Bytes();
  const auto tail = last.Bytes();
  bundle.insert(bundle.end(), tail.begin(), tail.end());

  TMemoryStream stream(bundle);
  std::vector<std::int64_t> starts;
  std::vector<TPixelImage> pictures;
  while (stream.Position() != stream.Size()) {
    starts.push_back(stream.Position());
    pictures.push_back(ReadBundlePicture(stream));
  }
  EXPECT_EQ(starts, (std::vector<std::int64_t>{0, 13554}));
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[1].Pixels, (std::vector<std::uint32_t>{0, 0, 0x030201, 0x060504}));
  EXPECT_EQ(BundlePictureKey(starts[1], "Kid.VKT").substr(0, 3), "\xCA\xF2\x34");
}

TEST(ReadBundlePicture, BytesAfterTheLastPictureAreReadAsAnotherPicture) {
  // A bitmap's file header is 14 bytes. Five bytes cannot fill it, so reading fails; fourteen fill
  // it but are no valid header.
  const struct { std::string trailer; bool readError; } cases[] = {
      {"short", true},
      {"fourteen bytes", false},
  };
  for (const auto& c : cases) {
    TBmpFixture f;
    f.PixelBytes = {1, 2, 3, 0};
    std::vector<std::uint8_t> bundle = f.Bytes();
    bundle.insert(bundle.end(), c.trailer.begin(), c.trailer.end());
    TMemoryStream stream(bundle);
    ReadBundlePicture(stream);
    if (c.readError) {
      EXPECT_THROW(ReadBundlePicture(stream), EReadError);
    } else {
      EXPECT_THROW(ReadBundlePicture(stream), EInvalidGraphic);
    }
  }
}
