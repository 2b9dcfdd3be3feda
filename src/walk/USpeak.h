#pragma once
// The speech bubble of walk mode: when the child stands at a door, a rounded
// white bubble above it shows that door's sentence, broken into short lines.
// The sentences are line k of "kata2.txt" for door k.
#include <cstdint>
#include <string>
#include <vector>

#include "Classes.h"

class TVideoDXWin;

class TSpeak {
 public:
  // Loads the sentences from "kata2.txt" (the platform's open error when it
  // cannot be read) and starts with no bubble.
  explicit TSpeak(TVideoDXWin* video);
  TSpeak(const TSpeak&) = delete;
  TSpeak& operator=(const TSpeak&) = delete;

  // Chooses sentence index for the bubble. An index that is negative as a
  // signed byte (255 in the game) hides the bubble and keeps Lines. An index
  // with no sentence shows no bubble either: Lines is emptied rather than
  // left holding the previous sentence. Otherwise the sentence is broken into
  // Lines: every line but the last takes three words, each with the space
  // that follows it; the last takes the rest.
  void Say(std::uint8_t index);
  // Draws the bubble with its lines into the back buffer, centred on x = 200
  // from y = 100, when a sentence is chosen.
  void Paint();

  TStringList Sentences;
  TVideoDXWin* Video;
  std::uint8_t SentenceIndex = 255;  // the last Say's index; negative as a signed byte: no bubble
  std::vector<std::string> Lines;

 private:
  bool BubbleShown() const;
};
