/*
 * Checks a bitmap reader and writer on pictures held in memory, so no sample files are needed. The
 * reading tests set the fields of a TBmpFixture, turn it into bytes, wrap them in a TMemoryStream
 * and compare what ReadBmp returns with pixels worked out by hand, top row first. The stream
 * position is checked as closely as the pixels, because several pictures can follow each other in
 * one stream and the next read starts where the last one ended. Bad input must end in EReadError
 * when data runs out and in EInvalidGraphic when a field has an unacceptable value. The writing
 * tests compare exact bytes, then read them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BmpCodec.h"
#include "BmpFixture.h"
#include "Classes.h"
#include "SysUtils.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads one picture from the bytes followed by a few bytes of the next one, and
// reports how many bytes the picture took.
TPixelImage ReadWithTrailer(const Bytes& picture, std::int64_t& consumed) {
  // The three extra bytes look like the start of another picture. Without them the picture would
  // end with the stream, and a reader that tries to take too much could stop at the end and still
  // show the right position.
  Bytes all = picture;
  all.insert(all.end(), {'B', 'M', 0x99});
  TMemoryStream stream(all);
  TPixelImage image = ReadBmp(stream);
  consumed = stream.Position();
  return image;
}

// Entry i is the grey with i in all three channels, so a decoded pixel shows which index it came
// from: index 200 gives 0xC8C8C8.
std::vector<std::uint32_t> Grey256() {
  std::vector<std::uint32_t> p;
  for (std::uint32_t i = 0; i < 256; ++i) p.push_back(i * 0x010101u);
  return p;
}

// Colours are 0x00RRGGBB, the form of both the fixture's palette entries and the decoded pixels,
// so one constant serves as input and as expected result.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

}  // namespace

TEST(ReadBmp, DecodesEveryPixelFormatAndConsumesExactlyItsBytes) {
  // Each case changes only what matters to it; the rest stays at the fixture's defaults, a 1 x 1
  // picture of 24 bits with a 40-byte header and no compression.
  auto with = [](auto change) {
    TBmpFixture f;
    change(f);
    return f;
  };
  const struct {
    const char* name;
    TBmpFixture bmp;
    // Written in the table as a sum in file order: file header, info header, masks or colour
    // table, then pixel data. A wrong total thus points to the part that was miscounted.
    std::int64_t consumed;
    int width, height;
    std::vector<std::uint32_t> pixels;  // top-down
  } cases[] = {
      {"1 bit, two rows bottom-up",
       with([](TBmpFixture& f) {
         f.Width = 3, f.Height = 2, f.BitCount = 1, f.Palette = {0, kWhite};
         // The highest bit is the leftmost pixel: 0xA0 is 101, the bottom row white, black, white,
         // and 0x40 is 010, the top row. Each row is padded to 4 bytes.
         f.PixelBytes = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};
       }),
       14 + 40 + 8 + 8, 3, 2, {0, kWhite, 0, kWhite, 0, kWhite}},
      {"4 bit, three colours used",
       with([](TBmpFixture& f) {
         f.Width = 3, f.BitCount = 4, f.ColorsUsed = 3, f.Palette = {kRed, kGreen, kBlue};
         // The high half of a byte comes first, so 0x12 0x00 holds the indices 1, 2, 0. The table
         // takes 3 * 4 bytes, not the 16 * 4 of a full one.
         f.PixelBytes = {0x12, 0x00, 0, 0};
       }),
       14 + 40 + 12 + 4, 3, 1, {kGreen, kBlue, kRed}},
      {"8 bit top-down, full table when colours used is 0",
       with([](TBmpFixture& f) {
         f.Width = 2, f.Height = -2, f.BitCount = 8, f.Palette = Grey256();
         // The negative height means the first row stored is the top one, so 5 and 200 come out
         // first.
         f.PixelBytes = {5, 200, 0, 0, 7, 255, 0, 0};
       }),
       14 + 40 + 1024 + 8, 2, 2, {0x050505, 0xC8C8C8, 0x070707, kWhite}},
      {"8 bit, index beyond the table is black",
       with([](TBmpFixture& f) {
         f.Width = 2, f.BitCount = 8, f.ColorsUsed = 2, f.Palette = {kRed, kBlue};
         // Index 3 is outside the table of two. It must give black without an error and without
         // reading past the table.
         f.PixelBytes = {1, 3, 0, 0};
       }),
       14 + 40 + 8 + 4, 2, 1, {kBlue, 0}},
      {"16 bit default 5-5-5",
       with([](TBmpFixture& f) {
         f.Width = 3, f.BitCount = 16;
         // Little-endian words 0x7C00, 0x03E0 and 0x4210. The last has 16 of 31 in each channel,
         // which widens to 0x84, so full and middle values are both covered.
         f.PixelBytes = {0x00, 0x7C, 0xE0, 0x03, 0x10, 0x42, 0, 0};
       }),
       14 + 40 + 8, 3, 1, {kRed, kGreen, 0x848484}},
      {"16 bit bit fields 5-6-5 with masks after the header",
       with([](TBmpFixture& f) {
         f.Width = 3, f.BitCount = 16, f.Compression = 3, f.Masks = {0xF800, 0x07E0, 0x001F};
         // Green has six bits here: 0x0400 is 32 of 63 and widens to 0x82. Read as 5-5-5 the same
         // word would give another colour.
         f.PixelBytes = {0x00, 0xF8, 0xE0, 0x07, 0x00, 0x04, 0, 0};
       }),
       14 + 40 + 12 + 8, 3, 1, {kRed, kGreen, 0x008200}},
      {"24 bit, rows bottom-up and padded",
       with([](TBmpFixture& f) {
         f.Width = 1, f.Height = 2;
         // Bytes are stored blue, green, red, so 1, 2, 3 becomes 0x030201. One pixel takes 3 bytes
         // and the row 4; the row stored last is the top one.
         f.PixelBytes = {0x01, 0x02, 0x03, 0, 0x0A, 0x0B, 0x0C, 0};
       }),
       14 + 40 + 8, 1, 2, {0x0C0B0A, 0x030201}},
      {"32 bit default ignores the fourth byte",
       with([](TBmpFixture& f) {
         f.Width = 2, f.BitCount = 32;
         f.PixelBytes = {0x01, 0x02, 0x03, 0xFF, 0x30, 0x20, 0x10, 0x80};
       }),
       14 + 40 + 8, 2, 1, {0x030201, 0x102030}},
      {"32 bit bit fields in red-green-blue byte order",
       with([](TBmpFixture& f) {
         f.Width = 1, f.BitCount = 32, f.Compression = 3, f.Masks = {0xFF, 0xFF00, 0xFF0000};
         // The bytes form the word 0x00332211, and the red mask 0xFF picks 0x11, the reverse of
         // the default order.
         f.PixelBytes = {0x11, 0x22, 0x33, 0x00};
       }),
       14 + 40 + 12 + 4, 1, 1, {0x112233}},
      {"32 bit bit fields inside a 124-byte header",
       with([](TBmpFixture& f) {
         f.HeaderSize = 124, f.Width = 1, f.BitCount = 32, f.Compression = 3;
         // The masks lie within the 124 bytes, so no 12 bytes are added after the header as with
         // the 40-byte one.
         f.Masks = {0xFF, 0xFF00, 0xFF0000}, f.PixelBytes = {0x11, 0x22, 0x33, 0x00};
       }),
       14 + 124 + 4, 1, 1, {0x112233}},
      {"core header, 8 bit with a 3-byte-entry table of 256",
       with([](TBmpFixture& f) {
         f.HeaderSize = 12, f.Width = 1, f.BitCount = 8, f.Palette = Grey256();
         // Core table entries have no fourth byte: 256 * 3 is 768. Stepping by 4 would misplace
         // both the colours and the pixel data.
         f.PixelBytes = {0x40, 0, 0, 0};
       }),
       14 + 12 + 768 + 4, 1, 1, {0x404040}},
      {"core header, 24 bit",
       with([](TBmpFixture& f) {
         f.HeaderSize = 12, f.Width = 1;
         f.PixelBytes = {0x01, 0x02, 0x03, 0};
       }),
       14 + 12 + 4, 1, 1, {0x030201}},
      {"non-zero image size is consumed whole",
       with([](TBmpFixture& f) {
         f.ImageSize = 10;
         // The row needs only 4 bytes, but the announced 10 must all be taken, or the next picture
         // would be looked for among the nines.
         f.PixelBytes = {0x01, 0x02, 0x03, 0, 9, 9, 9, 9, 9, 9};
       }),
       14 + 40 + 10, 1, 1, {0x030201}},
      {"24 bit bit fields: no masks, plain rows",
       with([](TBmpFixture& f) {
         // Masks stays empty, so the pixel follows the header directly. A reader that expected 12
         // bytes of masks at this depth would take the pixel for one.
         f.Compression = 3;
         f.PixelBytes = {0x01, 0x02, 0x03, 0};
       }),
       14 + 40 + 4, 1, 1, {0x030201}},
      {"8 bit bit fields: no masks, colour table and indices",
       with([](TBmpFixture& f) {
         f.Width = 2, f.BitCount = 8, f.Compression = 3, f.ColorsUsed = 2, f.Palette = {kRed, kBlue};
         f.PixelBytes = {1, 0, 0, 0};
       }),
       14 + 40 + 8 + 4, 2, 1, {kBlue, kRed}},
      {"width 0: no pixels, no rows of data",
       with([](TBmpFixture& f) { f.Width = 0, f.Height = 3; }),
       14 + 40, 0, 3, {}},
      {"height 0 with an image size: the announced bytes are consumed",
       with([](TBmpFixture& f) {
         // There are no rows to read, so the 4 bytes are taken on the strength of the image size
         // alone.
         f.Width = 5, f.Height = 0, f.ImageSize = 4;
         f.PixelBytes = {9, 9, 9, 9};
       }),
       14 + 40 + 4, 5, 0, {}},
      {"core header, 0 x 0, 8 bit: the colour table is still there",
       with([](TBmpFixture& f) {
         // Having no pixels is no reason to stop after the header: the 768 bytes of the table must
         // still be passed over.
         f.HeaderSize = 12, f.Width = 0, f.Height = 0, f.BitCount = 8, f.Palette = Grey256();
       }),
       14 + 12 + 768, 0, 0, {}},
      {"24 bit with a colour table of 2 used colours",
       with([](TBmpFixture& f) {
         // Pixels of 24 bits need no table, yet its 8 bytes stand before them and must be skipped,
         // or the first palette entry would be decoded as the pixel.
         f.ColorsUsed = 2, f.Palette = {kRed, kBlue};
         f.PixelBytes = {0x01, 0x02, 0x03, 0};
       }),
       14 + 40 + 8 + 4, 1, 1, {0x030201}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int64_t consumed = 0;
    const TPixelImage image = ReadWithTrailer(c.bmp.Bytes(), consumed);
    EXPECT_EQ(consumed, c.consumed);
    EXPECT_EQ(image.Width, c.width);
    EXPECT_EQ(image.Height, c.height);
    EXPECT_EQ(image.Pixels, c.pixels);
  }
}

TEST(ReadBmp, ReadsPicturesBackToBackLikeABundle) {
  // A 60 x 75 24-bit picture with image size 0 takes 14 + 40 + 180 * 75 bytes.
  TBmpFixture first;
  first.Width = 60, first.Height = 75;
  // 60 * 3 is 180, already a multiple of 4, so these rows carry no padding.
  first.PixelBytes.assign(180 * 75, 0);
  first.PixelBytes[0] = 0x44;  // bottom-left pixel, blue byte
  TBmpFixture second;
  second.Width = 2, second.Height = 1, second.BitCount = 32;
  second.PixelBytes = {1, 2, 3, 0, 4, 5, 6, 0};
  Bytes bundle = first.Bytes();
  ASSERT_EQ(bundle.size(), 13554u);
  const Bytes tail = second.Bytes();
  bundle.insert(bundle.end(), tail.begin(), tail.end());

  TMemoryStream stream(bundle);
  const TPixelImage a = ReadBmp(stream);
  EXPECT_EQ(stream.Position(), 13554);
  EXPECT_EQ(a.Width, 60);
  EXPECT_EQ(a.Height, 75);
  // Rows are stored bottom-up, so the first data byte belongs to row 74, the last of 75.
  EXPECT_EQ(a.At(0, 74), 0x000044u);
  const TPixelImage b = ReadBmp(stream);
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(b.Pixels, (std::vector<std::uint32_t>{0x030201, 0x060504}));
  // With the stream used up, one more read fails instead of returning an empty picture. A caller
  // can't just read on until nothing comes back.
  EXPECT_THROW(ReadBmp(stream), EReadError);
}

// A row of two pixels is 6 bytes padded to 8, so 12 bytes hold one row and a half. The stray byte
// is not a whole pixel and leaves black. Missing pixels are tolerated, unlike a cut header or
// colour table, which is a read error.
TEST(ReadBmp, ShortPixelDataLeavesTheMissingPixelsBlack) {
  TBmpFixture f;
  f.Width = 2, f.Height = 2;
  // The bottom row whole, then the first pixel of the top row and one stray byte.
  f.PixelBytes = {1, 1, 1, 2, 2, 2, 0, 0, 3, 3, 3, 4};
  TMemoryStream stream(f.Bytes());
  const TPixelImage image = ReadBmp(stream);
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(image.Pixels, (std::vector<std::uint32_t>{0x030303, 0, 0x010101, 0x020202}));
}

TEST(ReadBmp, DecodesRunLengthEncodingAndTakesEveryRemainingByte) {
  const std::vector<std::uint32_t> palette = {0, kRed, kGreen, kBlue, kWhite, 0x808080};
  TBmpFixture rle8;
  rle8.Width = 4, rle8.Height = 2, rle8.BitCount = 8, rle8.Compression = 1;
  rle8.ColorsUsed = 6, rle8.Palette = palette;
  // Rows start at the bottom. The reds fill only two of four places and the move skips one in the
  // top row; skipped places stay black, which gives the three zeros in the expected pixels.
  rle8.PixelBytes = {2, 1, 0, 0,               // bottom row: two reds, end of row
                     0, 2, 1, 0,               // move one to the right
                     0, 3, 2, 3, 1, 0,         // literal green, blue, red, padded
                     0, 1, 'B', 'M', 1, 2, 3};  // end of image; the rest still belongs to it
  TBmpFixture rle4;
  rle4.Width = 5, rle4.Height = 1, rle4.BitCount = 4, rle4.Compression = 2;
  rle4.ColorsUsed = 6, rle4.Palette = palette;
  // Indices are packed two to a byte, so three literals take 0x12 0x30 with the last half unused.
  // The run 2, 0x45 alternates between its halves and gives index 4, then 5.
  rle4.PixelBytes = {0, 3, 0x12, 0x30,  // literal red, green, blue
                     2, 0x45,           // white, grey
                     0, 1};
  const struct {
    const char* name;
    TBmpFixture bmp;
    std::vector<std::uint32_t> pixels;
  } cases[] = {
      {"RLE8", rle8, {0, kGreen, kBlue, kRed, kRed, kRed, 0, 0}},
      {"RLE4", rle4, {kRed, kGreen, kBlue, kWhite, 0x808080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream stream(c.bmp.Bytes());
    const TPixelImage image = ReadBmp(stream);
    // The image size is 0 in both, so nothing tells where the compressed data ends and the rest of
    // the stream counts as part of the picture.
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(image.Pixels, c.pixels);
  }
}

TEST(ReadBmp, AcceptsTheLargestSidesAndBothRowOrders) {
  const struct { std::int32_t width, height; } cases[] = {{32768, 1}, {1, -32768}, {1, 32768}};
  for (const auto& c : cases) {
    // No pixel bytes are given. Only the sides are under test, and missing pixel data is no error.
    TBmpFixture f;
    f.Width = c.width, f.Height = c.height, f.BitCount = 8, f.ColorsUsed = 1, f.Palette = {kWhite};
    TMemoryStream stream(f.Bytes());
    const TPixelImage image = ReadBmp(stream);
    EXPECT_EQ(image.Width, c.width);
    EXPECT_EQ(image.Height, c.height < 0 ? -c.height : c.height);
  }
}

TEST(ReadBmp, RefusesWhatIsNotAReadableBitmap) {
  auto with = [](auto change) {
    TBmpFixture f;
    f.PixelBytes = {1, 2, 3, 0};
    change(f);
    return f.Bytes();
  };
  // The lengths in the table fall inside different parts: 13 of the 14 bytes of the file header,
  // 16 within the 4-byte header size, 40 within the info header, and 500 within the colour table,
  // which runs from 54 to 1078.
  auto cut = [](Bytes b, std::size_t size) {
    b.resize(size);
    return b;
  };
  // Some values aim at arithmetic. 0x40000000 colours of 4 bytes each come to 0 in 32 bits,
  // INT32_MIN has no positive counterpart, and 32768 x 32768 has permitted sides but 2^30 pixels.
  const struct {
    const char* name;
    Bytes bytes;
    bool readError;  // else not a valid bitmap
  } cases[] = {
      {"empty", {}, true},
      {"13 bytes", cut(with([](TBmpFixture&) {}), 13), true},
      {"header size cut", cut(with([](TBmpFixture&) {}), 16), true},
      {"info header cut", cut(with([](TBmpFixture&) {}), 40), true},
      {"colour table cut", cut(with([](TBmpFixture& f) { f.BitCount = 8; f.Palette = Grey256(); }), 500), true},
      {"colours used beyond the data", with([](TBmpFixture& f) { f.ColorsUsed = 0x40000000; }), true},
      {"header size beyond the data", with([](TBmpFixture& f) { f.HeaderSize = 0xFFFFFFF0; }), true},
      {"not BM", with([](TBmpFixture& f) { f.Magic1 = 'A'; }), false},
      {"planes 0", with([](TBmpFixture& f) { f.Planes = 0; }), false},
      {"planes 2", with([](TBmpFixture& f) { f.Planes = 2; }), false},
      {"negative width", with([](TBmpFixture& f) { f.Width = -1; }), false},
      {"width 32769", with([](TBmpFixture& f) { f.Width = 32769; }), false},
      {"height -32769", with([](TBmpFixture& f) { f.Height = -32769; }), false},
      {"lowest height", with([](TBmpFixture& f) { f.Height = INT32_MIN; }), false},
      {"core width 40000", with([](TBmpFixture& f) { f.HeaderSize = 12; f.Width = 40000; }), false},
      {"too many pixels", with([](TBmpFixture& f) { f.Width = 32768; f.Height = 32768; }), false},
      {"header size 8", with([](TBmpFixture& f) { f.HeaderSize = 8; }), false},
      {"bit count 3", with([](TBmpFixture& f) { f.BitCount = 3; }), false},
      {"RLE8 at 24 bits", with([](TBmpFixture& f) { f.Compression = 1; }), false},
      {"JPEG compression", with([](TBmpFixture& f) { f.Compression = 4; }), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream stream(c.bytes);
    try {
      ReadBmp(stream);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      // The type of the exception has to match the case as well, since it tells data that ended
      // early from data that is no bitmap.
      EXPECT_TRUE(c.readError);
      EXPECT_EQ(e.Message(), "Stream read error");
    } catch (const EInvalidGraphic& e) {
      EXPECT_FALSE(c.readError);
      EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
  }
}

TEST(ReadBmp, PicturesOfOneFileShareAPixelBudget) {
  TBmpFixture f;
  f.Width = 3, f.Height = 2, f.BitCount = 8, f.ColorsUsed = 1, f.Palette = {kWhite};
  f.PixelBytes.assign(8, 0);
  Bytes three = f.Bytes();
  const Bytes one = f.Bytes();
  three.insert(three.end(), one.begin(), one.end());
  three.insert(three.end(), one.begin(), one.end());
  TMemoryStream stream(three);
  // Each picture has 3 * 2 = 6 pixels, so 13 pays for two and leaves 1, too few for the third.
  TPixelBudget budget(13);
  EXPECT_EQ(ReadBmp(stream, budget).Pixels.size(), 6u);
  EXPECT_EQ(ReadBmp(stream, budget).Pixels.size(), 6u);
  EXPECT_EQ(budget.Left(), 1);
  const std::int64_t third = stream.Position();
  try {
    ReadBmp(stream, budget);
    ADD_FAILURE() << "a picture beyond the budget was read";
  } catch (const EOutOfMemory& e) {
    EXPECT_EQ(e.Message(), "Out of memory");
  }
  // A refused picture takes nothing from the budget.
  EXPECT_EQ(budget.Left(), 1);
  EXPECT_GT(stream.Position(), third);  // headers read, nothing allocated
}

TEST(WriteBmp24, WritesABottomUpPictureThatReadsBack) {
  TPixelImage image(2, 2);
  image.Pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC};
  TMemoryStream stream;
  WriteBmp24(stream, image);
  // A row is 6 bytes padded to 8, so the image size is 16 and the file size 54 + 16 = 70. Colours
  // are stored blue first.
  const Bytes expected = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
      40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,  // size, width, height, planes, bits
      0, 0, 0, 0, 16, 0, 0, 0,                           // compression, image size
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // resolution, colours
      0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0,          // bottom row first
      0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0};
  EXPECT_EQ(stream.Data(), expected);

  // Writing left the position at the end, so it has to go back before the picture can be read.
  stream.SetPosition(0);
  const TPixelImage back = ReadBmp(stream);
  EXPECT_EQ(back.Width, 2);
  EXPECT_EQ(back.Height, 2);
  EXPECT_EQ(back.Pixels, image.Pixels);
}

TEST(WriteBmp24, RefusesAnImageItCouldNotReadBack) {
  TMemoryStream stream;
  EXPECT_THROW(WriteBmp24(stream, TPixelImage()), EInvalidGraphic);
  EXPECT_THROW(WriteBmp24(stream, TPixelImage(32769, 1)), EInvalidGraphic);
  // Both refusals must come before the first byte is written, so that no half header is left in
  // the stream.
  EXPECT_EQ(stream.Size(), 0);
}
