#include "TextRuns.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

#include "PaintArea.h"

namespace {

struct TRunKey {
  std::string Name;
  int Size = 0;
  bool Bold = false;
  bool Underline = false;
  std::u32string Text;
  friend bool operator==(const TRunKey&, const TRunKey&) = default;
};

void Mix(std::size_t& h, std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); }

struct TRunKeyHash {
  std::size_t operator()(const TRunKey& key) const {
    std::size_t h = std::hash<std::u32string>{}(key.Text);
    Mix(h, std::hash<std::string>{}(key.Name));
    Mix(h, static_cast<std::size_t>(key.Size) * 4 + (key.Bold ? 2 : 0) + (key.Underline ? 1 : 0));
    return h;
  }
};

TRunKey KeyOf(const TFontRequest& font, const std::u32string& text) {
  return TRunKey{font.Name, font.Size, font.Bold, font.Underline, text};
}

// A run in ink on a background of its own.
struct TCellKey {
  TRunKey Run;
  std::uint32_t Ink = 0;
  std::uint32_t Background = 0;
  friend bool operator==(const TCellKey&, const TCellKey&) = default;
};

struct TCellKeyHash {
  std::size_t operator()(const TCellKey& key) const {
    std::size_t h = TRunKeyHash{}(key.Run);
    Mix(h, key.Ink);
    Mix(h, key.Background);
    return h;
  }
};

// Two generations of entries: those used since the last turnover and those
// of the generation before. An entry found in the older one moves to the
// newer; when the newer is full it becomes the older and the oldest entries
// go. Texts drawn every frame so stay, and texts shown once (numbers rolling
// toward their value) pass through without the cache growing.
template <class TKey, class TValue, class THash>
class TGenerations {
 public:
  template <class TMake>
  const TValue& Get(TKey key, TMake make) {
    if (auto found = Recent.find(key); found != Recent.end()) return found->second;
    TValue value;
    if (auto node = Older.extract(key))
      value = std::move(node.mapped());
    else
      value = make();
    if (Recent.size() >= kPerGeneration) Older = std::exchange(Recent, {});
    return Recent.emplace(std::move(key), std::move(value)).first->second;
  }

  const TValue* Find(const TKey& key) const {
    if (auto found = Recent.find(key); found != Recent.end()) return &found->second;
    if (auto found = Older.find(key); found != Older.end()) return &found->second;
    return nullptr;
  }

 private:
  static constexpr std::size_t kPerGeneration = 128;
  std::unordered_map<TKey, TValue, THash> Recent, Older;
};

TGenerations<TRunKey, TTextMask, TRunKeyHash>& Runs() {
  static TGenerations<TRunKey, TTextMask, TRunKeyHash> runs;
  return runs;
}

TGenerations<TCellKey, TPixelImage, TCellKeyHash>& Cells() {
  static TGenerations<TCellKey, TPixelImage, TCellKeyHash> cells;
  return cells;
}

}  // namespace

const TTextMask& RenderTextRun(const TFontRequest& font, const std::u32string& text) {
  return Runs().Get(KeyOf(font, text), [&] { return FontRenderText(font, text); });
}

int TextRunWidth(const TFontRequest& font, const std::u32string& text) {
  if (const TTextMask* run = Runs().Find(KeyOf(font, text))) return run->CellWidth;
  return FontTextWidth(font, text);
}

const TPixelImage& RenderTextCell(const TFontRequest& font, const std::u32string& text, std::uint32_t ink,
                                  std::uint32_t background) {
  return Cells().Get(TCellKey{KeyOf(font, text), ink, background}, [&] {
    const TTextMask& mask = RenderTextRun(font, text);
    TPixelImage cell(mask.CellWidth, mask.CellHeight, background);
    TDeviceContext dc(&cell);
    TPaintArea area(&dc);
    for (int my = 0; my < mask.Height; ++my)
      area.BlendSpan(mask.Left, mask.Top + my, mask.Coverage.data() + static_cast<std::size_t>(my) * mask.Width,
                     mask.Width, ink);
    return cell;
  });
}
