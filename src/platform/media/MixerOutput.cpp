#include "MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "Classes.h"
#include "MediaErrors.h"

namespace {

// Opens a media file for the mixer without ever blocking (a named pipe in its
// place would hold open() forever) and only when it is a regular file; an
// effect, which the mixer reads whole, must not be bigger than the limit of
// files read whole. Raises the device error with the text of a failed open.
SDL_RWops* OpenMediaFile(const std::string& fileName, bool readWhole) {
  const std::string refused = "Couldn't open " + fileName;
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw EMCIDeviceError(refused);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (readWhole && st.st_size > kMaxWholeFileSize)) {
    ::close(fd);
    throw EMCIDeviceError(refused);
  }
  std::FILE* stream = ::fdopen(fd, "rb");
  if (!stream) {
    ::close(fd);
    throw EMCIDeviceError(refused);
  }
  SDL_RWops* file = SDL_RWFromFP(stream, SDL_TRUE);
  if (!file) {
    std::fclose(stream);
    throw EMCIDeviceError(SDL_GetError());
  }
  return file;
}

constexpr int kChannelCount = 16;
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;

// What is playing on one voice. Busy is set before the mixer starts a play and
// cleared by whoever ends it first: the mixer's finished hook or a halt.
struct TVoiceSlot {
  bool Busy = false;
  bool WantsNotice = false;
  TPlayEndReport Report;
};

struct TMixerState {
  // Guards the slots and the voice bookkeeping. Never held while calling the
  // mixer: its hooks run with the audio lock held and take this lock.
  std::mutex Lock;
  bool StreamTaken = false;
  TVoiceSlot Stream;
  std::array<bool, kChannelCount> ChannelTaken{};
  std::array<TVoiceSlot, kChannelCount> Channels;
  bool OutputOpen = false;  // main thread only
};

// Never destroyed: the audio thread may run a hook while statics are torn down at exit.
TMixerState& State() {
  static auto* state = new TMixerState;
  return *state;
}

// Ends the play on slot, if one runs, and reports reason when it asked for
// notice. Returns whether a play was running.
bool EndPlay(TVoiceSlot& slot, TPlayEnd reason, bool report = true) {
  TPlayEndReport toCall;
  {
    std::lock_guard lock(State().Lock);
    if (!slot.Busy) return false;
    slot.Busy = false;
    if (slot.WantsNotice && report) toCall = slot.Report;
    slot.WantsNotice = false;
  }
  if (toCall) toCall(reason);
  return true;
}

void OnMusicFinished() { EndPlay(State().Stream, TPlayEnd::Finished); }

void OnChannelFinished(int channel) {
  if (channel >= 0 && channel < kChannelCount) EndPlay(State().Channels[channel], TPlayEnd::Finished);
}

bool TryOpenOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MID | MIX_INIT_MP3);
  return Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) == 0;
}

// Opens the output once. Without a usable sound device the output is reopened
// on SDL's silent driver and the program goes on without sound.
void OpenOutput() {
  auto& state = State();
  if (state.OutputOpen) return;
  if (!TryOpenOutput()) {
    const std::string reason = SDL_GetError();
    for (int i = 0; i < 8 && SDL_WasInit(SDL_INIT_AUDIO); ++i) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!TryOpenOutput()) throw EMCIDeviceError(Mix_GetError());
    std::fprintf(stderr, "Numbrina: no sound device (%s); playing without sound.\n", reason.c_str());
  }
  Mix_AllocateChannels(kChannelCount);
  Mix_HookMusicFinished(OnMusicFinished);
  Mix_ChannelFinished(OnChannelFinished);
  state.OutputOpen = true;
}

Mix_MusicType MusicTypeOf(TMediaFormat format) {
  switch (format) {
    case TMediaFormat::Midi: return MUS_MID;
    case TMediaFormat::Ogg: return MUS_OGG;
    case TMediaFormat::Wave: return MUS_WAV;
    case TMediaFormat::Mp3: return MUS_MP3;
  }
  return MUS_NONE;
}

// The MIDI synthesizer accepts any bytes at loading and then plays silence;
// a file that does not start like a MIDI file (plain, or in a RIFF wrapper) is
// refused here instead.
bool LooksLikeMidi(SDL_RWops* file) {
  char magic[12] = {};
  const Sint64 start = SDL_RWtell(file);
  const size_t read = SDL_RWread(file, magic, 1, sizeof magic);
  SDL_RWseek(file, start, RW_SEEK_SET);
  return (read >= 4 && std::memcmp(magic, "MThd", 4) == 0) ||
         (read == 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "RMID", 4) == 0);
}

}  // namespace

struct TMixerSound::TImpl {
  TMixerVoice Voice = TMixerVoice::MusicStream;
  int Channel = -1;
  Mix_Music* Music = nullptr;
  Mix_Chunk* Chunk = nullptr;

  TVoiceSlot& Slot() const {
    return Voice == TMixerVoice::MusicStream ? State().Stream : State().Channels[Channel];
  }

  // Claims the music stream if it is free, a channel otherwise.
  void TakeVoice(const TPlayEndReport& report) {
    std::lock_guard lock(State().Lock);
    auto& state = State();
    if (!state.StreamTaken) {
      state.StreamTaken = true;
      Voice = TMixerVoice::MusicStream;
    } else {
      for (int i = 0; i < kChannelCount && Channel < 0; ++i)
        if (!state.ChannelTaken[i]) Channel = i;
      if (Channel < 0) throw EMCIDeviceError("All media devices are in use");
      state.ChannelTaken[Channel] = true;
      Voice = TMixerVoice::Channel;
    }
    auto& slot = Voice == TMixerVoice::MusicStream ? state.Stream : state.Channels[Channel];
    slot = TVoiceSlot{false, false, report};
  }

  void ReleaseVoice() {
    std::lock_guard lock(State().Lock);
    auto& state = State();
    Slot() = TVoiceSlot{};
    if (Voice == TMixerVoice::MusicStream)
      state.StreamTaken = false;
    else
      state.ChannelTaken[Channel] = false;
  }

  void Load(const std::string& fileName, TMediaFormat format) {
    SDL_RWops* file = OpenMediaFile(fileName, Voice != TMixerVoice::MusicStream);
    if (format == TMediaFormat::Midi && !LooksLikeMidi(file)) {
      SDL_RWclose(file);
      throw EMCIDeviceError("Not a MIDI file: " + fileName);
    }
    if (Voice == TMixerVoice::MusicStream)
      Music = Mix_LoadMUSType_RW(file, MusicTypeOf(format), 1);
    else
      Chunk = Mix_LoadWAV_RW(file, 1);
    if (!Music && !Chunk) throw EMCIDeviceError(Mix_GetError());
  }

  void HaltMixer() const {
    if (Voice == TMixerVoice::MusicStream)
      Mix_HaltMusic();
    else
      Mix_HaltChannel(Channel);
  }
};

std::unique_ptr<TMixerSound> TMixerSound::Load(const std::string& fileName, TMediaFormat format,
                                               TPlayEndReport report) {
  OpenOutput();
  auto impl = std::make_unique<TImpl>();
  impl->TakeVoice(report);
  try {
    impl->Load(fileName, format);
  } catch (...) {
    impl->ReleaseVoice();
    throw;
  }
  return std::unique_ptr<TMixerSound>(new TMixerSound(std::move(impl)));
}

TMixerSound::TMixerSound(std::unique_ptr<TImpl> impl) : FImpl(std::move(impl)) {}

TMixerSound::~TMixerSound() {
  Halt(TPlayEnd::Aborted);
  if (FImpl->Music) Mix_FreeMusic(FImpl->Music);
  if (FImpl->Chunk) Mix_FreeChunk(FImpl->Chunk);
  FImpl->ReleaseVoice();
}

void TMixerSound::Play(bool notify) {
  Halt(TPlayEnd::Aborted);
  auto& slot = FImpl->Slot();
  {
    std::lock_guard lock(State().Lock);
    slot.Busy = true;
    slot.WantsNotice = notify;
  }
  const bool started = FImpl->Music ? Mix_PlayMusic(FImpl->Music, 0) == 0
                                    : Mix_PlayChannel(FImpl->Channel, FImpl->Chunk, 0) >= 0;
  if (!started) {
    const std::string error = Mix_GetError();
    EndPlay(slot, TPlayEnd::Aborted, /*report=*/false);
    throw EMCIDeviceError(error);
  }
}

bool TMixerSound::Halt(TPlayEnd reason) {
  if (!EndPlay(FImpl->Slot(), reason)) return false;
  FImpl->HaltMixer();
  return true;
}

void TMixerSound::Supersede() {
  auto& slot = FImpl->Slot();
  TPlayEndReport toCall;
  {
    std::lock_guard lock(State().Lock);
    if (slot.Busy && slot.WantsNotice) toCall = slot.Report;
    slot.WantsNotice = false;
  }
  if (toCall) toCall(TPlayEnd::Superseded);
}

bool TMixerSound::Playing() const {
  std::lock_guard lock(State().Lock);
  return FImpl->Slot().Busy;
}

TMixerVoice TMixerSound::Voice() const { return FImpl->Voice; }
