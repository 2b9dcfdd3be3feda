#pragma once
// TMediaPlayer: the invisible media-player control. It opens one media file
// on a device chosen by the file's extension (MIDI sequencer for ".mid" and
// ".midi", wave audio for ".wav", the compressed-audio device for ".ogg" and
// ".mp3"), plays it from the start and stops and closes it. A command asked
// with Notify set reports its completion through OnNotify, delivered on the
// main thread (see MediaNotices.h).
#include <functional>
#include <memory>
#include <string>

#include "MediaErrors.h"
#include "MediaNotices.h"

class TMixerSound;

// How the command that asked for notice ended.
enum class TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

enum class TMPModes { mpNotReady, mpStopped, mpPlaying };

// The device a file's extension selects.
enum class TMPDeviceTypes { dtAutoSelect, dtSequencer, dtWaveAudio, dtOther };

class TMediaPlayer;
using TMPNotifyEvent = std::function<void(TMediaPlayer* Sender)>;

class TMediaPlayer {
 public:
  TMediaPlayer();
  // Closes the device; notices still on their way are dropped.
  ~TMediaPlayer();
  TMediaPlayer(const TMediaPlayer&) = delete;
  TMediaPlayer& operator=(const TMediaPlayer&) = delete;

  // The file Open opens (Windows-1252 bytes, resolved against the working folder).
  std::string FileName;
  // Asks the next command for a completion notice; every command clears it.
  // A notice still pending from an earlier play is superseded by a command
  // that asks for notice and aborted by a stop, close or replay that does not.
  bool Notify = false;
  // How the last delivered notice's command ended; set before OnNotify runs.
  TMPNotifyValues NotifyValue = TMPNotifyValues::nvSuccessful;
  TMPNotifyEvent OnNotify;

  // Opens FileName on the device of its extension, closing an open device
  // first. Throws EMCIDeviceError (the mixer's text) when it cannot; the
  // player is then closed.
  void Open();
  // Plays the open file from its start; with Notify, the notice comes when
  // the piece has played to its end.
  void Play();
  // Stops playing; the next Play starts from the beginning again.
  void Stop();
  // Closes the device. Closing a closed player does nothing.
  void Close();
  // Opens the device's door: audio devices have none and ignore it, but like
  // every command other than Open and Close it needs an open device.
  void Eject();

  TMPModes Mode() const;
  // The device of the open file (dtAutoSelect while closed).
  TMPDeviceTypes DeviceType() const;

 private:
  struct TNoticeTarget;
  bool TakeNotify();
  void RequireOpen(bool notify);
  void EndPendingPlay(bool notify);
  void PostNotice(TMPNotifyValues value);
  static void PostNoticeTo(std::weak_ptr<TNoticeTarget> target, TMPNotifyValues value);
  void CompleteCommand(bool notify);
  void DeliverNotice(TMPNotifyValues value);

  std::unique_ptr<TMixerSound> FSound;
  TMPDeviceTypes FDeviceType = TMPDeviceTypes::dtAutoSelect;
  // Shared with the notices on their way, so that a notice reaching a player
  // that no longer exists is dropped.
  std::shared_ptr<TNoticeTarget> FTarget;
};
