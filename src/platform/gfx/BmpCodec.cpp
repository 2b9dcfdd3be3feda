/*
 * Decodes BMP streams into 0x00RRGGBB pixels and writes such pixels as 24-bit BMP. ReadBmp goes
 * strictly forward through the stream: headers, any masks after the header, colour table, pixel
 * data; each step must use up exactly its own bytes, or the next one starts in the wrong place.
 * The size limits and the pixel budget are applied before the image is created. Bad headers throw,
 * while uncompressed or run-length data that ends early just ends the decoding and leaves the
 * other pixels as the new image had them.
 */
#include "BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>

#include "SysUtils.h"

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// An info header of at least this size carries the three colour masks itself.
constexpr std::uint32_t kHeaderWithMasksSize = 52;
constexpr std::size_t kMaxPaletteEntries = 256;

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Moves past count bytes that must all be there.
void SkipBytes(TStream& stream, std::uint64_t count) {
  if (count == 0) return;
  if (count > static_cast<std::uint64_t>(std::max<std::int64_t>(stream.Remaining(), 0))) throw EReadError();
  stream.SetPosition(stream.Position() + static_cast<std::int64_t>(count));
}

// A negative remainder counts as zero; cast directly, it would become a huge number and every
// length check against it would pass.
std::uint64_t RemainingBytes(const TStream& stream) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(stream.Remaining(), 0));
}

// Holds both header kinds in one form. A core header leaves the fields it lacks at their defaults,
// so it reads as uncompressed with no stated sizes. Stride relies on a Width that is not negative,
// which Validate ensures.
struct TBmpInfo {
  bool Core = false;
  std::uint32_t HeaderSize = 0;
  std::int64_t Width = 0;
  std::int64_t Height = 0;  // as stored: negative means rows top-down
  std::uint16_t Planes = 0;
  std::uint16_t BitCount = 0;
  std::uint32_t Compression = kRgb;
  std::uint32_t ImageSize = 0;
  std::uint32_t ColorsUsed = 0;
  std::array<std::uint32_t, 3> Masks{};  // red, green, blue
  bool HeaderHasMasks = false;

  // The 64-bit Height lets even the lowest 32-bit value be negated without overflow.
  std::int64_t Rows() const { return Height < 0 ? -Height : Height; }
  bool TopDown() const { return Height < 0; }
  std::uint64_t Stride() const {
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes for 15 bytes of pixels.
    return (static_cast<std::uint64_t>(Width) * BitCount + 31) / 32 * 4;
  }
};

TBmpInfo ReadHeaders(TStream& stream) {
  std::uint8_t fileHeader[14];
  stream.ReadBuffer(fileHeader, sizeof fileHeader);
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') throw EInvalidGraphic();

  TBmpInfo info;
  info.HeaderSize = stream.ReadU32();
  if (info.HeaderSize == kCoreHeaderSize) {
    std::uint8_t core[8];
    stream.ReadBuffer(core, sizeof core);
    info.Core = true;
    // Core sizes are unsigned 16-bit values, so such a picture is never top-down.
    info.Width = Le16(core);
    info.Height = Le16(core + 2);
    info.Planes = Le16(core + 4);
    info.BitCount = Le16(core + 6);
    return info;
  }
  // Too short to hold width, height, planes and bit count.
  if (info.HeaderSize < 16) throw EInvalidGraphic();
  // The rest of the header; only its first 48 bytes carry fields we use.
  const std::uint64_t rest = info.HeaderSize - 4u;
  if (rest > RemainingBytes(stream)) throw EReadError();
  // Starts after the 4 size bytes already read, so an offset here is the header offset less 4. A
  // short header leaves the tail zero, and the fields it lacks then read as 0: no compression and
  // no stated sizes.
  std::uint8_t b[48] = {};
  const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(rest, sizeof b));
  stream.ReadBuffer(b, kept);
  SkipBytes(stream, rest - kept);
  info.Width = static_cast<std::int32_t>(Le32(b));
  info.Height = static_cast<std::int32_t>(Le32(b + 4));
  info.Planes = Le16(b + 8);
  info.BitCount = Le16(b + 10);
  info.Compression = Le32(b + 12);
  info.ImageSize = Le32(b + 16);
  info.ColorsUsed = Le32(b + 28);
  // From 52 bytes on, all 48 bytes of b come from the stream, so the masks were really read and
  // are not just the zero filling.
  if (info.HeaderSize >= kHeaderWithMasksSize) {
    info.Masks = {Le32(b + 36), Le32(b + 40), Le32(b + 44)};
    info.HeaderHasMasks = true;
  }
  return info;
}

bool IsKnownBitCount(std::uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Must run before anything is sized from the header, since the budget, the image and the strides
// rely on these limits. A width or height of zero passes. Compression is not judged here; ReadBmp
// does that when it picks a decoder.
void Validate(const TBmpInfo& info) {
  if (info.Planes != 1) throw EInvalidGraphic();
  if (info.Width < 0 || info.Width > kBmpMaxSide) throw EInvalidGraphic();
  if (info.Rows() > kBmpMaxSide) throw EInvalidGraphic();
  if (info.Width * info.Rows() > kBmpMaxPixels) throw EInvalidGraphic();
  if (!IsKnownBitCount(info.BitCount)) throw EInvalidGraphic();
}

// Palette entries as 0x00RRGGBB; at most 256 are kept, the rest are skipped.
std::vector<std::uint32_t> ReadColorTable(TStream& stream, const TBmpInfo& info) {
  // A count stated by an info header wins, even for deep pixels that need no palette, because the
  // table still lies before the pixel data. Without one, 4-bit pixels get 16 entries and those
  // above 8 bits none.
  std::uint64_t count = (!info.Core && info.ColorsUsed != 0) ? info.ColorsUsed
                        : info.BitCount <= 8                 ? (std::uint64_t{1} << info.BitCount)
                                                             : 0;
  // Entries are stored blue, green, red; the longer kind has a fourth byte, which is read and
  // ignored.
  const std::uint64_t entrySize = info.Core ? 3 : 4;
  if (count * entrySize > RemainingBytes(stream)) throw EReadError();
  std::vector<std::uint32_t> palette;
  const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(count, kMaxPaletteEntries));
  palette.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    std::uint8_t e[4];
    stream.ReadBuffer(e, static_cast<std::size_t>(entrySize));
    palette.push_back((static_cast<std::uint32_t>(e[2]) << 16) | (static_cast<std::uint32_t>(e[1]) << 8) | e[0]);
  }
  // Leaves the stream at the first byte after the table, where the pixel data is read from.
  SkipBytes(stream, (count - kept) * entrySize);
  return palette;
}

// One colour channel of a bit-field pixel, widened or narrowed to 8 bits.
struct TChannel {
  std::uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;

  // Bits is the span from the lowest to the highest set bit: 0x07E0 gives Shift 5 and Bits 6. A
  // zero mask returns early, since shifting by its 32 trailing zeros would be undefined, and makes
  // Extract give 0.
  explicit TChannel(std::uint32_t mask) : Mask(mask) {
    if (mask == 0) return;
    Shift = std::countr_zero(mask);
    Bits = std::bit_width(mask >> Shift);
  }
  std::uint32_t Extract(std::uint32_t pixel) const {
    if (Bits == 0) return 0;
    std::uint32_t v = (pixel & Mask) >> Shift;
    if (Bits >= 8) return v >> (Bits - 8);
    // Repeat the high bits into the low ones, so that full scale stays 255.
    std::uint32_t out = 0;
    // A 5-bit 16 is repeated twice to 528, ten bits in all; dropping the lowest two gives 132.
    // Likewise 31 becomes 1023 and then 255.
    for (int filled = 0; filled < 8; filled += Bits) out = (out << Bits) | v;
    return (out >> (((8 + Bits - 1) / Bits) * Bits - 8)) & 0xFF;
  }
};

// Colour masks of 16- and 32-bit pixels; the other depths have none.
std::array<std::uint32_t, 3> EffectiveMasks(const TBmpInfo& info, const std::array<std::uint32_t, 3>& read) {
  // Masks in the header go before those read after it. Without bit fields, 16-bit pixels are taken
  // as 5-5-5 and 32-bit ones as 8-8-8 with the top byte ignored.
  if (info.Compression == kBitFields && (info.BitCount == 16 || info.BitCount == 32))
    return info.HeaderHasMasks ? info.Masks : read;
  if (info.BitCount == 16) return {0x7C00, 0x03E0, 0x001F};
  return {0xFF0000, 0x00FF00, 0x0000FF};
}

class TPixelSink {
 public:
  TPixelSink(TPixelImage& image, bool topDown) : Image(image), TopDown(topDown) {}
  // Sets pixel x of stored row r, ignoring positions outside the image.
  void Put(std::int64_t x, std::int64_t r, std::uint32_t pixel) {
    // DecodeRle counts on this check: its moves and literal runs may carry x or r past the edge.
    if (x < 0 || r < 0 || x >= Image.Width || r >= Image.Height) return;
    // Stored rows normally run from the bottom up: in an image 10 high, row 0 lands on y 9.
    const int y = TopDown ? static_cast<int>(r) : Image.Height - 1 - static_cast<int>(r);
    Image.At(static_cast<int>(x), y) = pixel;
  }

 private:
  TPixelImage& Image;
  bool TopDown;
};

// An index beyond the table gives black, so a short palette does not stop the decoding.
std::uint32_t PaletteColor(const std::vector<std::uint32_t>& palette, std::uint32_t index) {
  return index < palette.size() ? palette[index] : 0;
}

void DecodeRows(const TBmpInfo& info, const std::vector<std::uint8_t>& data,
                const std::vector<std::uint32_t>& palette, const std::array<std::uint32_t, 3>& masks,
                TPixelSink& sink) {
  const std::uint64_t stride = info.Stride();
  const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);
  const int bits = info.BitCount;
  for (std::int64_t r = 0; r < info.Rows(); ++r) {
    const std::uint64_t rowStart = static_cast<std::uint64_t>(r) * stride;
    if (rowStart >= data.size()) return;
    const std::uint8_t* row = data.data() + rowStart;
    const std::uint64_t available = data.size() - rowStart;
    for (std::int64_t x = 0; x < info.Width; ++x) {
      const std::uint64_t bitOffset = static_cast<std::uint64_t>(x) * bits;
      // The pixel's last byte decides whether it is complete. For 24 bits, pixel 1 starts at bit
      // 24 and ends in byte 47 / 8 = 5, so six bytes of the row are needed.
      const std::uint64_t lastByte = (bitOffset + bits - 1) / 8;
      if (lastByte >= available) break;
      const std::uint8_t* p = row + bitOffset / 8;
      std::uint32_t pixel = 0;
      switch (bits) {
        case 1:
        case 4: {
          // The leftmost pixel sits in the highest bits: with 4 bits, x 0 shifts by 4 and x 1 by
          // 0.
          const int shift = 8 - bits - static_cast<int>(bitOffset % 8);
          pixel = PaletteColor(palette, (*p >> shift) & ((1u << bits) - 1));
          break;
        }
        case 8:
          pixel = PaletteColor(palette, *p);
          break;
        case 24:
          pixel = (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
          break;
        default: {  // 16 and 32: colour masks
          const std::uint32_t v = bits == 16 ? Le16(p) : Le32(p);
          pixel = (red.Extract(v) << 16) | (green.Extract(v) << 8) | blue.Extract(v);
          break;
        }
      }
      sink.Put(x, r, pixel);
    }
  }
}

// Run-length encoded 8- or 4-bit rows: (count, value) runs, and escapes after a
// zero count: 0 end of row, 1 end of image, 2 move by (dx, dy), n >= 3 a literal
// run of n pixels padded to a 16-bit boundary.
void DecodeRle(const TBmpInfo& info, const std::vector<std::uint8_t>& data,
               const std::vector<std::uint32_t>& palette, TPixelSink& sink) {
  const bool rle4 = info.Compression == kRle4;
  std::int64_t x = 0, r = 0;
  std::size_t i = 0;
  while (i + 1 < data.size() && r < info.Rows()) {
    const std::uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {
      // A run stops at the right edge and does not wrap into the next row. In 4-bit data the two
      // halves of the value take turns, high one first: count 3 with 0x12 gives 1, 2, 1.
      for (int k = 0; k < count && x < info.Width; ++k, ++x) {
        const std::uint32_t index = rle4 ? ((k % 2 == 0) ? value >> 4 : value & 0x0F) : value;
        sink.Put(x, r, PaletteColor(palette, index));
      }
      continue;
    }
    if (value == 0) {
      x = 0;
      ++r;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (i + 1 >= data.size()) return;
      // Both distances are unsigned, so a move goes only right and on to later stored rows; the
      // pixels passed over are not written.
      x += data[i];
      r += data[i + 1];
      i += 2;
    } else {
      // Five 4-bit pixels take 3 bytes, and the odd count adds one byte of padding below, so i
      // moves on by 4.
      const std::size_t bytes = rle4 ? (value + 1u) / 2u : value;
      for (int k = 0; k < value; ++k, ++x) {
        const std::size_t at = i + (rle4 ? static_cast<std::size_t>(k / 2) : static_cast<std::size_t>(k));
        if (at >= data.size()) return;
        const std::uint32_t index = rle4 ? ((k % 2 == 0) ? data[at] >> 4 : data[at] & 0x0F) : data[at];
        sink.Put(x, r, PaletteColor(palette, index));
      }
      i += bytes + (bytes & 1u);
    }
  }
}

// The count must already be limited to what the stream holds, as both callers do, because the
// buffer is allocated before the first byte is read.
std::vector<std::uint8_t> ReadBytes(TStream& stream, std::uint64_t count) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

}  // namespace

// Compares before subtracting, so a refused request leaves the budget as it was.
void TPixelBudget::Take(std::int64_t pixels) {
  if (pixels > Remaining) throw EOutOfMemory();
  Remaining -= pixels;
}

TPixelImage ReadBmp(TStream& stream) {
  TPixelBudget onePicture(kBmpMaxPixels);
  return ReadBmp(stream, onePicture);
}

// Passing the same budget to several calls limits their pixels in total. The share is taken before
// the image is created and is not given back if a later step throws.
TPixelImage ReadBmp(TStream& stream, TPixelBudget& budget) {
  const TBmpInfo info = ReadHeaders(stream);
  Validate(info);
  budget.Take(info.Width * info.Rows());

  std::array<std::uint32_t, 3> readMasks{};
  // A header of 40 bytes has no room for masks, so they follow it as three 32-bit values. They
  // must be read here, or the colour table would start 12 bytes too early.
  if (!info.Core && info.HeaderSize == kInfoHeaderSize && info.Compression == kBitFields &&
      (info.BitCount == 16 || info.BitCount == 32)) {
    for (auto& m : readMasks) m = stream.ReadU32();
  }
  const std::vector<std::uint32_t> palette = ReadColorTable(stream, info);

  TPixelImage image(static_cast<int>(info.Width), static_cast<int>(info.Rows()));
  TPixelSink sink(image, info.TopDown());

  if (info.Compression != kRgb && info.Compression != kBitFields) {
    // Compressed data has no size we trust: it runs to the end of the stream.
    const std::vector<std::uint8_t> data = ReadBytes(stream, RemainingBytes(stream));
    const bool rle8 = info.Compression == kRle8 && info.BitCount == 8;
    const bool rle4 = info.Compression == kRle4 && info.BitCount == 4;
    // Compression and depth must agree. DecodeRle depends on this, as it tells 4-bit from 8-bit
    // data by Compression alone.
    if (!rle8 && !rle4) throw EInvalidGraphic();
    DecodeRle(info, data, palette, sink);
    return image;
  }

  // A stated size of 0 means it has to be worked out from the rows. With 10 rows of 16 bytes, a
  // stated 200 and 180 bytes left, present is 180, used is 160 and 20 are skipped.
  const std::uint64_t announced = info.ImageSize != 0 ? info.ImageSize : info.Stride() * info.Rows();
  const std::uint64_t present = std::min(announced, RemainingBytes(stream));
  // Only the bytes the rows can use are kept; the rest is skipped.
  const std::uint64_t used = std::min(present, info.Stride() * info.Rows());
  const std::vector<std::uint8_t> data = ReadBytes(stream, used);
  SkipBytes(stream, present - used);
  DecodeRows(info, data, palette, EffectiveMasks(info, readMasks), sink);
  return image;
}

// Writes the headers and then the rows from the bottom up, as the positive height announces. The
// sizes go out before any pixel, so they are computed first: 5 x 2 pixels give a stride of 16, 32
// bytes of image and a file of 54 + 32 = 86 bytes.
void WriteBmp24(TStream& stream, const TPixelImage& image) {
  // The pixel count is checked as well as the sides, because the loop below reads whole rows by
  // Width and Height.
  if (image.Width < 1 || image.Width > kBmpMaxSide || image.Height < 1 || image.Height > kBmpMaxSide ||
      image.Pixels.size() != static_cast<std::size_t>(image.Width) * image.Height) {
    throw EInvalidGraphic();
  }
  const std::uint32_t stride = (static_cast<std::uint32_t>(image.Width) * 24 + 31) / 32 * 4;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(image.Height);
  // The pixels follow the two headers directly, since 24-bit data is written without a colour
  // table.
  const std::uint32_t pixelOffset = 14 + kInfoHeaderSize;

  stream.WriteU8('B');
  stream.WriteU8('M');
  stream.WriteU32(pixelOffset + imageSize);
  stream.WriteU32(0);  // two reserved words
  stream.WriteU32(pixelOffset);

  stream.WriteU32(kInfoHeaderSize);
  stream.WriteI32(image.Width);
  stream.WriteI32(image.Height);
  stream.WriteU16(1);   // planes
  stream.WriteU16(24);  // bits per pixel
  stream.WriteU32(kRgb);
  stream.WriteU32(imageSize);
  stream.WriteU32(0);  // horizontal resolution
  stream.WriteU32(0);  // vertical resolution
  stream.WriteU32(0);  // colours used
  stream.WriteU32(0);  // colours important

  // One buffer serves all rows. The loop writes only the first 3 * Width bytes, so the padding at
  // the end keeps its zeros.
  std::vector<std::uint8_t> row(stride, 0);
  for (int y = image.Height - 1; y >= 0; --y) {
    const std::uint32_t* src = image.Row(y);
    for (int x = 0; x < image.Width; ++x) {
      // Blue comes first in the stream, and it is the lowest byte of the pixel.
      row[3 * x] = static_cast<std::uint8_t>(src[x]);
      row[3 * x + 1] = static_cast<std::uint8_t>(src[x] >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(src[x] >> 16);
    }
    stream.WriteBuffer(row.data(), row.size());
  }
}
