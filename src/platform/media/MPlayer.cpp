/*
 * Turns player commands into calls on one mixer sound and turns their outcomes into queued
 * notices. A command first takes and clears the Notify flag, then settles the notice of a play
 * still running, then acts, and posts its own result if asked. Play is the exception: its success
 * is reported later by the mixer, through the callback given at loading. Notices reach the player
 * through a shared target, so they can outlive it.
 */
#include "MPlayer.h"

#include <optional>
#include <utility>

#include "MixerOutput.h"

namespace {

struct TDeviceChoice {
  TMediaFormat Format;
  TMPDeviceTypes Device;
};

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The device for a file name's extension (the text after the last dot of its
// last path element), or none when no device plays it.
std::optional<TDeviceChoice> DeviceForFileName(const std::string& fileName) {
  const auto slash = fileName.find_last_of("/\\");
  const auto dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a folder: "a.b/song" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const std::string extension = LowerCase(fileName.substr(dot + 1));
  if (extension == "mid" || extension == "midi") return TDeviceChoice{TMediaFormat::Midi, TMPDeviceTypes::dtSequencer};
  if (extension == "wav") return TDeviceChoice{TMediaFormat::Wave, TMPDeviceTypes::dtWaveAudio};
  if (extension == "ogg") return TDeviceChoice{TMediaFormat::Ogg, TMPDeviceTypes::dtOther};
  if (extension == "mp3") return TDeviceChoice{TMediaFormat::Mp3, TMPDeviceTypes::dtOther};
  return std::nullopt;
}

TMPNotifyValues NotifyValueOf(TPlayEnd end) {
  switch (end) {
    case TPlayEnd::Finished: return TMPNotifyValues::nvSuccessful;
    case TPlayEnd::Superseded: return TMPNotifyValues::nvSuperseded;
    case TPlayEnd::Aborted: return TMPNotifyValues::nvAborted;
  }
  // Reached only by a value outside the enumerators.
  return TMPNotifyValues::nvFailure;
}

}  // namespace

// Lives as long as the player; notices hold it weakly.
struct TMediaPlayer::TNoticeTarget {
  TMediaPlayer* Player;
};

TMediaPlayer::TMediaPlayer() : FTarget(std::make_shared<TNoticeTarget>(TNoticeTarget{this})) {}

TMediaPlayer::~TMediaPlayer() {
  // The sound goes first, since halting a running play may still post a notice; clearing Player
  // then makes that notice do nothing.
  FSound.reset();
  FTarget->Player = nullptr;
}

bool TMediaPlayer::TakeNotify() { return std::exchange(Notify, false); }

void TMediaPlayer::RequireOpen(bool notify) {
  if (FSound) return;
  if (notify) PostNotice(TMPNotifyValues::nvFailure);
  throw EMCIDeviceError("No MCI device open");
}

// A play still running loses its pending notice: superseded by a command that
// asks for notice, aborted by one that does not.
void TMediaPlayer::EndPendingPlay(bool notify) {
  // Halt does nothing when no play is running, and reports the reason only if that play had asked
  // for notice.
  if (FSound) FSound->Halt(notify ? TPlayEnd::Superseded : TPlayEnd::Aborted);
}

// Commands other than Play complete at once.
void TMediaPlayer::CompleteCommand(bool notify) {
  if (notify) PostNotice(TMPNotifyValues::nvSuccessful);
}

void TMediaPlayer::PostNotice(TMPNotifyValues value) { PostNoticeTo(FTarget, value); }

// Static and given only a weak target, because the mixer may report from its audio thread; the
// player itself is looked up when the notice runs.
void TMediaPlayer::PostNoticeTo(std::weak_ptr<TNoticeTarget> target, TMPNotifyValues value) {
  PostMediaNotice([target = std::move(target), value] {
    if (auto alive = target.lock(); alive && alive->Player) alive->Player->DeliverNotice(value);
  });
}

void TMediaPlayer::DeliverNotice(TMPNotifyValues value) {
  NotifyValue = value;
  if (OnNotify) OnNotify(this);
}

void TMediaPlayer::Open() {
  const bool notify = TakeNotify();
  // Must precede the reset: destroying the sound halts it as aborted, even when this command asks
  // for notice. The reset in turn frees the old voice before the new file claims one.
  EndPendingPlay(notify);
  FSound.reset();
  FDeviceType = TMPDeviceTypes::dtAutoSelect;
  try {
    if (FileName.empty()) throw EMCIDeviceError("No file name given to open");
    const auto device = DeviceForFileName(FileName);
    if (!device)
      throw EMCIDeviceError("Cannot determine the device type from the file name extension: " + FileName);
    std::weak_ptr<TNoticeTarget> target = FTarget;
    FSound = TMixerSound::Load(FileName, device->Format,
                               [target](TPlayEnd end) { PostNoticeTo(target, NotifyValueOf(end)); });
    // Set only after a successful load, so a failed Open leaves dtAutoSelect.
    FDeviceType = device->Device;
  } catch (const EMCIDeviceError&) {
    if (notify) PostNotice(TMPNotifyValues::nvFailure);
    throw;
  }
  CompleteCommand(notify);
}

void TMediaPlayer::Play() {
  const bool notify = TakeNotify();
  RequireOpen(notify);
  // Done here because the sound's own Play halts a running piece as aborted, which would lose the
  // superseded case.
  EndPendingPlay(notify);
  try {
    FSound->Play(notify);
  } catch (const EMCIDeviceError&) {
    if (notify) PostNotice(TMPNotifyValues::nvFailure);
    throw;
  }
}

void TMediaPlayer::Stop() {
  const bool notify = TakeNotify();
  RequireOpen(notify);
  // Stopping a noticed play with Notify set posts two notices: nvSuperseded for the play, then
  // nvSuccessful for the stop.
  EndPendingPlay(notify);
  CompleteCommand(notify);
}

void TMediaPlayer::Close() {
  const bool notify = TakeNotify();
  EndPendingPlay(notify);
  FSound.reset();
  FDeviceType = TMPDeviceTypes::dtAutoSelect;
  // There is no RequireOpen here, so closing a closed player also succeeds and posts its notice if
  // asked.
  CompleteCommand(notify);
}

void TMediaPlayer::Eject() {
  const bool notify = TakeNotify();
  RequireOpen(notify);
  // Only the play's pending notice is given up; the sound goes on. Without Notify that notice
  // stays pending.
  if (notify) FSound->Supersede();
  CompleteCommand(notify);
}

TMPModes TMediaPlayer::Mode() const {
  if (!FSound) return TMPModes::mpNotReady;
  return FSound->Playing() ? TMPModes::mpPlaying : TMPModes::mpStopped;
}

TMPDeviceTypes TMediaPlayer::DeviceType() const { return FDeviceType; }
