#include "PaintArea.h"

#include <algorithm>
#include <cstring>

TPaintArea::TPaintArea(HDC dc) {
  if (dc == nullptr || dc->Target == nullptr) return;
  Image = dc->Target;
  OriginX = dc->Origin.X;
  OriginY = dc->Origin.Y;
  ClipLeft = 0;
  ClipTop = 0;
  ClipRight = Image->Width;
  ClipBottom = Image->Height;
  if (dc->HasClip) {
    ClipLeft = std::max(ClipLeft, dc->Clip.Left);
    ClipTop = std::max(ClipTop, dc->Clip.Top);
    ClipRight = std::min(ClipRight, dc->Clip.Right);
    ClipBottom = std::min(ClipBottom, dc->Clip.Bottom);
  }
  if (ClipRight < ClipLeft) ClipRight = ClipLeft;
  if (ClipBottom < ClipTop) ClipBottom = ClipTop;
}

TRect TPaintArea::Clip() const {
  if (!Valid()) return TRect{};
  return TRect{ClipLeft - OriginX, ClipTop - OriginY, ClipRight - OriginX, ClipBottom - OriginY};
}

bool TPaintArea::Contains(int x, int y) const {
  if (!Valid()) return false;
  const long long ix = static_cast<long long>(x) + OriginX;
  const long long iy = static_cast<long long>(y) + OriginY;
  return ix >= ClipLeft && ix < ClipRight && iy >= ClipTop && iy < ClipBottom;
}

std::uint32_t TPaintArea::Get(int x, int y) const { return Image->At(x + OriginX, y + OriginY); }

void TPaintArea::Put(int x, int y, std::uint32_t pixel) {
  if (Contains(x, y)) Image->At(x + OriginX, y + OriginY) = pixel;
}

void TPaintArea::PutSpan(int x0, int x1, int y, std::uint32_t pixel) { FillRect(x0, y, x1, y + 1, pixel); }

void TPaintArea::FillRect(int left, int top, int right, int bottom, std::uint32_t pixel) {
  if (!Valid()) return;
  const long long l = std::max<long long>(static_cast<long long>(left) + OriginX, ClipLeft);
  const long long t = std::max<long long>(static_cast<long long>(top) + OriginY, ClipTop);
  const long long r = std::min<long long>(static_cast<long long>(right) + OriginX, ClipRight);
  const long long b = std::min<long long>(static_cast<long long>(bottom) + OriginY, ClipBottom);
  for (long long y = t; y < b; ++y) {
    std::uint32_t* row = Image->Row(static_cast<int>(y));
    std::fill(row + l, row + std::max(l, r), pixel);
  }
}

TPaintArea::TClippedRun TPaintArea::ClipRun(int x, int y, int count) const {
  if (!Valid()) return {};
  const long long iy = static_cast<long long>(y) + OriginY;
  if (iy < ClipTop || iy >= ClipBottom) return {};
  const long long ix = static_cast<long long>(x) + OriginX;
  const long long first = std::max<long long>(ix, ClipLeft);
  const long long last = std::min<long long>(ix + count, ClipRight);
  if (last <= first) return {};
  return {Image->Row(static_cast<int>(iy)) + first, first - ix, last - first};
}

void TPaintArea::PutRow(int x, int y, const std::uint32_t* pixels, int count) {
  const TClippedRun run = ClipRun(x, y, count);
  if (run.Count > 0) std::copy(pixels + run.Skip, pixels + run.Skip + run.Count, run.Pixels);
}

namespace {

std::uint32_t Mix(std::uint32_t pixel, std::uint32_t dst, std::uint32_t coverage) {
  if (coverage == 255) return pixel;
  const std::uint32_t inverse = 255 - coverage;
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t s = (pixel >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    result |= ((s * coverage + d * inverse + 127) / 255) << shift;
  }
  return result;
}

// Divides v <= 65534 by 255, rounding down, in 16-bit arithmetic.
inline std::uint16_t Div255(std::uint16_t v) {
  return static_cast<std::uint16_t>((v + 1u + (v >> 8)) >> 8);
}

// One channel of Mix: (s * c + d * (255 - c) + 127) / 255, which stays below
// 65153 and so fits 16 bits.
inline std::uint16_t MixChannel(std::uint16_t s, std::uint16_t d, std::uint16_t c) {
  return Div255(static_cast<std::uint16_t>(s * c + d * static_cast<std::uint16_t>(255 - c) + 127));
}

// Built for wider vectors as well where the build offers them (see CMakeLists.txt).
#ifdef NUMBRINA_AVX2_CLONES
#define NUMBRINA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define NUMBRINA_VECTOR_CLONES
#endif

// Mix over a run of pixels, written without branches (the formula gives the
// ink itself at coverage 255, and a pixel of coverage 0 is kept) and in
// 16-bit arithmetic so that the compiler can vectorise it well.
NUMBRINA_VECTOR_CLONES void MixRow(std::uint32_t* __restrict row, const std::uint8_t* __restrict coverage, long long count,
            std::uint32_t pixel) {
  const auto sr = static_cast<std::uint16_t>((pixel >> 16) & 0xFF);
  const auto sg = static_cast<std::uint16_t>((pixel >> 8) & 0xFF);
  const auto sb = static_cast<std::uint16_t>(pixel & 0xFF);
  for (long long i = 0; i < count; ++i) {
    const std::uint16_t c = coverage[i];
    const std::uint32_t d = row[i];
    const std::uint32_t r = MixChannel(sr, static_cast<std::uint16_t>((d >> 16) & 0xFF), c);
    const std::uint32_t g = MixChannel(sg, static_cast<std::uint16_t>((d >> 8) & 0xFF), c);
    const std::uint32_t b = MixChannel(sb, static_cast<std::uint16_t>(d & 0xFF), c);
    row[i] = c != 0 ? (r << 16 | g << 8 | b) : d;
  }
}

enum class TBlock { Empty, Full, Mixed };

constexpr long long kBlock = 16;

TBlock BlockOf(const std::uint8_t* coverage) {
  std::uint64_t a = 0, b = 0;
  std::memcpy(&a, coverage, sizeof a);
  std::memcpy(&b, coverage + sizeof a, sizeof b);
  if ((a | b) == 0) return TBlock::Empty;
  if ((a & b) == ~std::uint64_t{0}) return TBlock::Full;
  return TBlock::Mixed;
}

// Mix over a row of text coverage. Most of a text's coverage is 0 (between
// and around the strokes) and the inside of large strokes is 255: blocks of
// either are skipped or filled with the ink, as the mix would give them; the
// rest is mixed a run of blocks at a time.
void BlendRow(std::uint32_t* row, const std::uint8_t* coverage, long long count, std::uint32_t pixel) {
  const std::uint32_t ink = pixel & 0x00FFFFFF;
  long long mixedFrom = 0;
  for (long long i = 0; i + kBlock <= count; i += kBlock) {
    const TBlock block = BlockOf(coverage + i);
    if (block == TBlock::Mixed) continue;
    MixRow(row + mixedFrom, coverage + mixedFrom, i - mixedFrom, pixel);
    if (block == TBlock::Full) std::fill(row + i, row + i + kBlock, ink);
    mixedFrom = i + kBlock;
  }
  MixRow(row + mixedFrom, coverage + mixedFrom, count - mixedFrom, pixel);
}

}  // namespace

void TPaintArea::Blend(int x, int y, std::uint32_t pixel, std::uint8_t coverage) {
  if (coverage == 0 || !Contains(x, y)) return;
  std::uint32_t& dst = Image->At(x + OriginX, y + OriginY);
  dst = Mix(pixel, dst, coverage);
}

void TPaintArea::BlendSpan(int x, int y, const std::uint8_t* coverage, int count, std::uint32_t pixel) {
  const TClippedRun run = ClipRun(x, y, count);
  if (run.Count > 0) BlendRow(run.Pixels, coverage + run.Skip, run.Count, pixel);
}
