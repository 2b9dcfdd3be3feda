#include "TextRuns.h"

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

namespace {

struct TRunKey {
  std::string Name;
  int Size = 0;
  bool Bold = false;
  bool Underline = false;
  std::u32string Text;
  friend bool operator==(const TRunKey&, const TRunKey&) = default;
};

struct TRunKeyHash {
  std::size_t operator()(const TRunKey& key) const {
    std::size_t h = std::hash<std::u32string>{}(key.Text);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(key.Name));
    mix(static_cast<std::size_t>(key.Size) * 4 + (key.Bold ? 2 : 0) + (key.Underline ? 1 : 0));
    return h;
  }
};

TRunKey KeyOf(const TFontRequest& font, const std::u32string& text) {
  return TRunKey{font.Name, font.Size, font.Bold, font.Underline, text};
}

// Two generations of runs: those used since the last turnover and those of
// the generation before. A run found in the older one moves to the newer;
// when the newer is full it becomes the older and the oldest runs go. Texts
// drawn every frame so stay, and texts shown once (numbers rolling toward
// their value) pass through without the cache growing.
class TRunCache {
 public:
  static TRunCache& Instance() {
    static TRunCache cache;
    return cache;
  }

  const TTextMask& Render(const TFontRequest& font, const std::u32string& text) {
    TRunKey key = KeyOf(font, text);
    if (auto found = Recent.find(key); found != Recent.end()) return found->second;
    TTextMask mask;
    if (auto node = Older.extract(key))
      mask = std::move(node.mapped());
    else
      mask = FontRenderText(font, text);
    if (Recent.size() >= kRunsPerGeneration) Older = std::exchange(Recent, {});
    return Recent.emplace(std::move(key), std::move(mask)).first->second;
  }

  const TTextMask* Find(const TFontRequest& font, const std::u32string& text) const {
    const TRunKey key = KeyOf(font, text);
    if (auto found = Recent.find(key); found != Recent.end()) return &found->second;
    if (auto found = Older.find(key); found != Older.end()) return &found->second;
    return nullptr;
  }

 private:
  static constexpr std::size_t kRunsPerGeneration = 128;
  std::unordered_map<TRunKey, TTextMask, TRunKeyHash> Recent, Older;
};

}  // namespace

const TTextMask& RenderTextRun(const TFontRequest& font, const std::u32string& text) {
  return TRunCache::Instance().Render(font, text);
}

int TextRunWidth(const TFontRequest& font, const std::u32string& text) {
  if (const TTextMask* run = TRunCache::Instance().Find(font, text)) return run->CellWidth;
  return FontTextWidth(font, text);
}
