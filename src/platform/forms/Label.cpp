/*
 * Keeps a label's caption and look, and paints the caption as lines of text. The setters store a
 * value and ask for a repaint; Paint then calls Lines, which splits the caption afresh from the
 * current font, width and wrap setting, so no layout is kept between paints.
 */
#include "StdCtrls.h"

TLabel::TLabel(TForm* owner) : TControl(owner) {}

void TLabel::SetCaption(const std::string& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  Invalidate();
}

// The repaint is requested when the reference is handed out, so call this again for each change; a
// write through a kept reference requests none.
TFont& TLabel::Font() {
  Invalidate();
  return FFont;
}

void TLabel::SetColor(TColor color) {
  FColor = color;
  Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
  FTransparent = transparent;
  Invalidate();
}

void TLabel::SetAlignment(TAlignment alignment) {
  FAlignment = alignment;
  Invalidate();
}

void TLabel::SetWordWrap(bool wrap) {
  FWordWrap = wrap;
  Invalidate();
}

std::vector<std::string> TLabel::Lines() const {
  TCanvas measure;
  measure.Font = FFont;
  std::vector<std::string> lines;
  std::string text = FCaption;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if (!FWordWrap) {
      lines.push_back(paragraph);
    } else {
      // Break between words; a word wider than the label stays whole.
      std::string line;
      std::size_t pos = 0;
      while (pos <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', pos);
        std::string word = paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
        std::string candidate = line.empty() ? word : line + " " + word;
        // The first word is taken unmeasured, so a line is never empty just because its word is
        // too wide. If "aa bb" fits and "aa bb cc" does not, the lines are "aa bb" and "cc".
        if (line.empty() || measure.TextWidth(candidate) <= Width()) {
          line = candidate;
        } else {
          lines.push_back(line);
          line = word;
        }
        if (space == std::string::npos) break;
        pos = space + 1;
      }
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void TLabel::Paint(TCanvas& canvas) {
  if (!FTransparent) {
    canvas.Brush = {bsSolid, FColor};
    canvas.FillRect({0, 0, Width(), Height()});
  }
  canvas.Font = FFont;
  canvas.Brush.Style = bsClear;
  int y = 0;
  int lineHeight = canvas.TextHeight("Wg");
  for (const std::string& line : Lines()) {
    int x = 0;
    if (FAlignment == taCenter) x = (Width() - canvas.TextWidth(line)) / 2;
    // In a label 100 wide, a line of 40 starts at 60 here and at 30 when centred.
    if (FAlignment == taRightJustify) x = Width() - canvas.TextWidth(line);
    canvas.TextOut(x, y, line);
    y += lineHeight;
    if (y >= Height()) break;
  }
}
