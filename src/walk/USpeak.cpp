#include "USpeak.h"

#include <algorithm>

#include "UBackBufferCanvas.h"
#include "UVideoDXWin.h"

namespace {

const char* const kSentenceFile = "kata2.txt";
constexpr int kWordsPerLine = 3;

// Moves the front of text, up to and including its first space, to the end of
// line. Nothing moves when text holds no space.
void MoveWord(std::string& text, std::string& line) {
  const std::size_t space = text.find(' ');
  if (space == std::string::npos) return;
  line.append(text, 0, space + 1);
  text.erase(0, space + 1);
}

}  // namespace

TSpeak::TSpeak(TVideoDXWin* video) : Video(video) { Sentences.LoadFromFile(kSentenceFile); }

void TSpeak::Say(std::uint8_t index) {
  SentenceIndex = index;
  if (static_cast<std::int8_t>(index) < 0) return;
  Lines.clear();
  if (index >= Sentences.Count()) return;
  std::string rest = Sentences.Strings(index);
  while (rest.find(' ') != std::string::npos) {
    std::string& line = Lines.emplace_back();
    for (int word = 0; word < kWordsPerLine; ++word) MoveWord(rest, line);
  }
  if (Lines.empty())
    Lines.push_back(rest);
  else
    Lines.back() += rest;
}

bool TSpeak::BubbleShown() const { return static_cast<std::int8_t>(SentenceIndex) >= 0 && !Lines.empty(); }

void TSpeak::Paint() {
  if (!BubbleShown()) return;
  TBackBufferCanvas back(*Video);
  if (!back.Ready()) return;
  TCanvas& canvas = back.Canvas;
  canvas.Font.Name = "Arial Black";
  canvas.Font.Style = {fsBold};
  canvas.Font.Size = 12;
  canvas.Font.Color = clWindowText;
  const int h = canvas.TextHeight("A");
  int w = 0;
  for (const std::string& line : Lines) w = std::max(w, canvas.TextWidth(line));
  const int n = static_cast<int>(Lines.size());
  canvas.Pen.Color = clBlack;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = clWhite;
  canvas.RoundRect(180 - w / 2, 100, 220 + w / 2, 100 + (n + 1) * h, 10, 10);
  // The brush stays solid white: the lines are written on an opaque white background.
  for (int i = 0; i < n; ++i) {
    const std::string& line = Lines[static_cast<std::size_t>(i)];
    canvas.TextOut(200 - canvas.TextWidth(line) / 2, 105 + i * h, line);
  }
}
