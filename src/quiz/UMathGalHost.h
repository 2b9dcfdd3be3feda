#pragma once
// What the quiz reaches on the game's main screen: the song list and the two
// media channels for its jingles, and the roster whose current player it
// scores. The main screen implements it; the quiz only holds a reference.
#include <cstdint>
#include <memory>
#include <string>

#include "UScoredAnswer.h"

class TKidList;

class TMathGalHost {
 public:
  virtual ~TMathGalHost() = default;

  // The media file of line i of the song list. Raises the list's error when
  // there is no such line.
  virtual std::string SongName(std::uint8_t i) const = 0;
  // Plays a file on the music channel, replacing the piece before; raises the
  // media error when the file cannot be opened or played.
  virtual void PlayMusic(const std::string& file) = 0;
  // Requests a file on the effects channel.
  virtual void PlaySound(const std::string& file) = 0;
  virtual void StopMusic() = 0;
  // The roster; its current player is Items(Current).
  virtual TKidList& Roster() = 0;
  // Told of every scored answer, after the current player's counts have
  // changed. Raises nothing: the quiz and the score never depend on it.
  virtual void AnswerScored(const TScoredAnswer& answer) { (void)answer; }
  // Milliseconds of the game's clock, which times the answers; a host without
  // one times every answer as 0.
  virtual std::uint64_t TickCount() { return 0; }
  // Practice mode for a visit to a door of this range: a scheduler that has
  // observed the current player's answers so far, or none when the device
  // plays without practice mode or the range is not one it covers.
  virtual std::unique_ptr<TPracticeScheduler> PracticeFor(std::int32_t range) {
    (void)range;
    return nullptr;
  }
};
