// The web edition's text engine (stb_truetype over the cut-down faces of its
// data) against the native one (SDL2_ttf over the system's faces), on the
// texts the game writes, in the fonts and sizes it writes them: the same line
// heights and advance widths, and the ink on the same baseline, to the pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes.h"
#include "FontEngine.h"
#include "StbFontEngine.h"
#include "SysUtils.h"
#include "Win1252.h"

namespace {

struct TGameText {
  const char* Name;
  int Size;
  bool Bold;
  std::string Text;  // Windows-1252
};

// The game's texts, font by font (see src/app, src/walk and src/quiz).
std::vector<TGameText> GameTexts() {
  std::vector<TGameText> texts = {
      // name entry
      {"MS Sans Serif", 12, true, "Isilah namamu pada kotak dibawah ini"},
      {"MS Sans Serif", 12, true, "Siapa namamu ? mohon isi pada kotak putih"},
      {"MS Sans Serif", 10, false, "Namamu belum diisikan pada kotak putih, mohon diisi"},
      {"MS Sans Serif", 8, false, "Dibuat oleh tim Numbrina"},
      // score table rows and the status bar
      {"MS Sans Serif", 10, true, "1250"},
      {"MS Sans Serif", 10, true, "Rina Maya"},
      {"MS Sans Serif", 8, false, "Numbrina - belajar kali dan bagi"},
      // walk mode: the player's line
      {"Arial", 20, true, "Bagus Wicaksono"},
      {"Arial", 12, true, "Nilai: 1250"},
      // quiz: menu, questions, score line, prompt
      {"Arial Black", 15, true, "Pilihlah model hitungan :"},
      {"Arial Black", 18, true, "Berapa hasil dari :"},
      {"Arial Black", 12, false, "Soal 12    Benar 11    Salah 0"},
      {"Arial Black", 40, true, "9999"},
      {"Arial Black", 40, true, " \xF7 "},
      {"Arial", 16, true, "Tekan tombol Enter..."},
      {"Arial", 50, true, "SALAH"},
  };
  for (int size : {35, 25, 22, 20}) {
    texts.push_back({"Arial Black", size, true, "7 x 8 = 56"});
    texts.push_back({"Arial Black", size, true, "9000 \xF7 9 = 1000"});
  }
  // The right-answer messages shake at 55 points or grow from 25 to 55.
  for (int size = 25; size <= 55; size += 2) {
    texts.push_back({"Arial", size, true, "BENAR"});
    texts.push_back({"Arial", size, true, "HEBAT"});
  }
  // The speech bubble's sentences, whole and word by word.
  TStringList sentences;
  sentences.LoadFromFile(NUMBRINA_SENTENCES);
  for (int i = 0; i < sentences.Count(); ++i) {
    const std::string& sentence = sentences.Strings(i);
    texts.push_back({"Arial Black", 12, true, sentence});
    for (std::size_t start = 0; start < sentence.size();) {
      const std::size_t end = std::min(sentence.find(' ', start), sentence.size());
      texts.push_back({"Arial Black", 12, true, sentence.substr(start, end + 1 - start)});
      start = end + 1;
    }
  }
  return texts;
}

// The face files the web edition ships, when the build made them; the
// system's otherwise.
std::string ShippedFaceFor(const std::string& name, bool bold) {
  const std::string system = FontFileFor(name, bold);
#ifdef NUMBRINA_FACE_DIR
  return std::string(NUMBRINA_FACE_DIR) + "/" + system.substr(system.find_last_of('/') + 1);
#else
  return system;
#endif
}

// Rows and columns where the text's ink is solid (coverage of half or more),
// in cell coordinates: the bottom row of capitals and digits is the baseline.
struct TInk {
  int Left = 1 << 20, Top = 1 << 20, Right = -(1 << 20), Bottom = -(1 << 20);
};

TInk SolidInk(const TTextMask& mask) {
  TInk ink;
  for (int y = 0; y < mask.Height; ++y)
    for (int x = 0; x < mask.Width; ++x)
      if (mask.Coverage[static_cast<std::size_t>(y) * mask.Width + x] >= 128) {
        ink.Left = std::min(ink.Left, mask.Left + x);
        ink.Right = std::max(ink.Right, mask.Left + x + 1);
        ink.Top = std::min(ink.Top, mask.Top + y);
        ink.Bottom = std::max(ink.Bottom, mask.Top + y + 1);
      }
  return ink;
}

std::u32string CodepointsOf(const std::string& text) {
  std::u32string result;
  for (char c : text) result.push_back(Win1252ToCodepoint(static_cast<std::uint8_t>(c)));
  return result;
}

TEST(FontEngines, AgreeOnTheGamesTexts) {
  TStbFontEngine web(ShippedFaceFor);
  for (const TGameText& t : GameTexts()) {
    SCOPED_TRACE(std::string(t.Name) + " " + std::to_string(t.Size) + (t.Bold ? " bold" : "") + " '" +
                 Win1252ToUtf8(t.Text) + "'");
    const TFontRequest font{t.Name, t.Size, t.Bold, false};
    const std::u32string text = CodepointsOf(t.Text);
    EXPECT_NEAR(web.LineHeight(font), FontLineHeight(font), 1);
    EXPECT_NEAR(web.TextWidth(font, text), FontTextWidth(font, text), 1);

    const TTextMask& webMask = web.RenderText(font, text);
    EXPECT_EQ(webMask.CellWidth, web.TextWidth(font, text));
    EXPECT_EQ(webMask.CellHeight, web.LineHeight(font));
    const TInk webInk = SolidInk(webMask);
    const TInk nativeInk = SolidInk(FontRenderText(font, text));
    if (t.Text.find_first_not_of(' ') == std::string::npos) continue;
    EXPECT_NEAR(webInk.Top, nativeInk.Top, 1);
    EXPECT_NEAR(webInk.Bottom, nativeInk.Bottom, 1);
    EXPECT_NEAR(webInk.Left, nativeInk.Left, 1);
    EXPECT_NEAR(webInk.Right, nativeInk.Right, 1);
  }
}

TEST(FontEngines, BaselineAndUnderlineAgree) {
  TStbFontEngine web(ShippedFaceFor);
  for (const char* name : {"MS Sans Serif", "Arial", "Arial Black"}) {
    for (int size : {8, 10, 12, 20, 40}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
      // Capitals stand on the baseline: their solid ink ends on its row.
      const TFontRequest font{name, size, true, false};
      const std::u32string capitals = U"HEBAT";
      EXPECT_NEAR(SolidInk(web.RenderText(font, capitals)).Bottom, web.Ascent(font), 1);
      EXPECT_NEAR(SolidInk(web.RenderText(font, capitals)).Bottom, SolidInk(FontRenderText(font, capitals)).Bottom, 1);
      // An underlined space is only its underline.
      const TFontRequest underlined{name, size, false, true};
      EXPECT_NEAR(SolidInk(web.RenderText(underlined, U" ")).Top, SolidInk(FontRenderText(underlined, U" ")).Top, 1);
      EXPECT_NEAR(SolidInk(web.RenderText(underlined, U" ")).Bottom,
                  SolidInk(FontRenderText(underlined, U" ")).Bottom, 1);
    }
  }
}

TEST(FontEngines, AFileThatIsNotAFontIsAnError) {
  TStbFontEngine web([](const std::string&, bool) { return std::string(NUMBRINA_SENTENCES); });
  EXPECT_THROW(web.LineHeight({"Arial", 12, false, false}), Exception);
  TStbFontEngine missing([](const std::string&, bool) { return std::string("/no/such/face.ttf"); });
  EXPECT_THROW(missing.TextWidth({"Arial", 12, false, false}, U"A"), EFOpenError);
}

}  // namespace
