#pragma once
// The mixer's audio output, opened once for the whole program on first use,
// and the sounds played on it.
//
// The mixer has one music stream and a set of channels. A sound takes the
// music stream when it is free (streamed from the file, fast to open, the only
// way to play MIDI well) and a channel otherwise (decoded whole into memory at
// opening), so two open sounds never fight over the stream.
#include <functional>
#include <memory>
#include <string>

// The file formats the media players play.
enum class TMediaFormat { Midi, Ogg, Wave, Mp3 };

// Which kind of voice a sound holds.
enum class TMixerVoice { MusicStream, Channel };

// How a play that asked for notice ended.
enum class TPlayEnd { Finished, Superseded, Aborted };

// Receives the end of a play that asked for notice, exactly once per such play.
// It is called on the audio thread (a play that runs out) or on the calling
// thread (a play that is cut off), never while the mixer's locks are held.
using TPlayEndReport = std::function<void(TPlayEnd)>;

class TMixerSound {
 public:
  // Opens the audio output if needed and loads the file in the given format.
  // Throws EMCIDeviceError with the mixer's text when it cannot.
  static std::unique_ptr<TMixerSound> Load(const std::string& fileName, TMediaFormat format,
                                           TPlayEndReport report);
  // Cuts off a running play (Aborted) and frees the sound and its voice.
  ~TMixerSound();
  TMixerSound(const TMixerSound&) = delete;
  TMixerSound& operator=(const TMixerSound&) = delete;

  // Plays from the start; a play still running is cut off first (Aborted).
  // With notify, the end of this play is reported. Throws EMCIDeviceError.
  void Play(bool notify);
  // Stops a running play; if it asked for notice, reports reason.
  // Returns whether a play was running.
  bool Halt(TPlayEnd reason);
  // The running play keeps playing but will not report its end; if it asked
  // for notice, Superseded is reported now.
  void Supersede();
  bool Playing() const;
  TMixerVoice Voice() const;

  struct TImpl;

 private:
  explicit TMixerSound(std::unique_ptr<TImpl> impl);
  std::unique_ptr<TImpl> FImpl;
};
