// Costs of what the game does with the canvas every frame, and of decoding a
// panorama picture.
#include <benchmark/benchmark.h>

#include <string>

#include "Graphics.h"
#include "JpegCodec.h"

namespace {

// The game window's back buffer size.
constexpr int kBufferWidth = 408;
constexpr int kBufferHeight = 345;

struct TBackBuffer {
  TPixelImage Image{kBufferWidth, kBufferHeight, 0x80A0C0};
  TDeviceContext Dc;
  TCanvas Canvas;
  TBackBuffer() : Canvas(&Dc) { Dc.Target = &Image; }
};

// The player's name line: 20-point bold Arial, clear background.
void BM_TextOutArial20Bold(benchmark::State& state) {
  TBackBuffer buffer;
  TCanvas& c = buffer.Canvas;
  c.Font.Name = "Arial";
  c.Font.Style = {fsBold};
  c.Font.Size = 20;
  c.Brush.Style = bsClear;
  c.TextOut(10, 10, "BUDI SANTOSO");  // faces and glyphs are ready before timing
  for (auto _ : state) {
    c.TextOut(10, 10, "BUDI SANTOSO");
    benchmark::DoNotOptimize(buffer.Image.Pixels.data());
  }
}
BENCHMARK(BM_TextOutArial20Bold);

void BM_TextWidthArialBlack12(benchmark::State& state) {
  TCanvas c;
  c.Font.Name = "Arial Black";
  c.Font.Style = {fsBold};
  c.Font.Size = 12;
  int width = c.TextWidth("Halo, aku suka bermain ");
  for (auto _ : state) {
    width = c.TextWidth("Halo, aku suka bermain ");
    benchmark::DoNotOptimize(width);
  }
}
BENCHMARK(BM_TextWidthArialBlack12);

// All text of one column-question frame, with numbers that change from frame
// to frame as they roll.
void BM_ColumnQuestionFrameText(benchmark::State& state) {
  TBackBuffer buffer;
  TCanvas& c = buffer.Canvas;
  c.Font.Name = "Arial Black";
  c.Brush.Style = bsClear;
  int frame = 0;
  for (auto _ : state) {
    const std::string first = std::to_string(1000 + frame % 9000);
    const std::string second = std::to_string(frame % 97);
    c.Font.Style = {};
    c.Font.Size = 12;
    const std::string score = "Soal " + std::to_string(frame % 50) + "    Benar 3    Salah 1";
    c.TextOut(kBufferWidth / 2 - c.TextWidth(score) / 2, 38, score);
    c.Font.Style = {fsBold};
    c.Font.Size = 40;
    c.TextOut(240 - c.TextWidth(first), 75, first);
    c.TextOut(240 - c.TextWidth(second), 120, second);
    c.TextOut(240, 144, "x");
    c.TextOut(240 - c.TextWidth("12"), 185, "12");
    c.Font.Size = 18;
    c.TextOut(50, 55, "Berapa hasil dari :");
    ++frame;
    benchmark::DoNotOptimize(buffer.Image.Pixels.data());
  }
}
BENCHMARK(BM_ColumnQuestionFrameText);

// The speech bubble: a rounded rectangle and three lines on white.
void BM_SpeechBubble(benchmark::State& state) {
  TBackBuffer buffer;
  TCanvas& c = buffer.Canvas;
  c.Font.Name = "Arial Black";
  c.Font.Style = {fsBold};
  c.Font.Size = 12;
  const std::string lines[] = {"Ayo masuk ke ", "rumah yang besar ", "ini"};
  for (auto _ : state) {
    const int h = c.TextHeight("A");
    int w = 0;
    for (const auto& line : lines) w = std::max(w, c.TextWidth(line));
    c.RoundRect(180 - w / 2, 100, 220 + w / 2, 100 + 4 * h, 10, 10);
    for (int i = 0; i < 3; ++i) c.TextOut(200 - c.TextWidth(lines[i]) / 2, 105 + i * h, lines[i]);
    benchmark::DoNotOptimize(buffer.Image.Pixels.data());
  }
}
BENCHMARK(BM_SpeechBubble);

// A 400 x 300 panorama picture.
void BM_DecodeJpeg400x300(benchmark::State& state) {
  TPixelImage picture(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      picture.At(x, y) = static_cast<std::uint32_t>((x * 255 / 400) << 16 | (y * 255 / 300) << 8 | ((x ^ y) & 0xFF));
  const auto bytes = EncodeJpeg(picture, 90);
  for (auto _ : state) {
    TPixelImage decoded = DecodeJpeg(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(decoded.Pixels.data());
  }
}
BENCHMARK(BM_DecodeJpeg400x300);

}  // namespace

BENCHMARK_MAIN();
