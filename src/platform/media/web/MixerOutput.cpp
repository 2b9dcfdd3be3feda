// The mixer's output in a web browser, over Web Audio.
//
// A sound is read whole from the file system and handed to the browser, which
// decodes it (decodeAudioData) while the program waits; a browser that cannot
// decode Ogg Vorbis gets the samples decoded here by stb_vorbis. The voices
// are those of the native mixer: the music stream and 16 channels. A play
// that asked for notice ends through the browser's "ended" event, which calls
// back into numbrina_media_play_ended below, the stand-in for the native
// mixer's audio thread.
//
// Browsers keep audio suspended until the page's first key press, click or
// touch; the output resumes on the first one. A play started while the output
// is not running, or with no audio at all (no Web Audio, a refused audio
// context), plays silently: it still lasts as long as the piece, so its end
// is reported as natively and the game goes on. A file the browser's decoder
// refuses gives the device error, as a file the native mixer cannot load.
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <emscripten.h>
#include <stb/stb_vorbis.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Classes.h"
#include "MediaErrors.h"
#include "MixerOutput.h"

// clang-format off
// The browser's side: Module.numbrinaAudio holds the audio context (null
// without one) and one record per voice.
EM_JS(void, numbrina_audio_open, (), {
  if (Module.numbrinaAudio) return;
  var audio = Module.numbrinaAudio = { context: null, voices: {} };
  try {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Context) audio.context = new Context();
  } catch (e) {
    audio.context = null;
  }
  var gestures = ['keydown', 'mousedown', 'pointerdown', 'touchend', 'click'];
  var unlock = function() {
    if (!audio.context || audio.context.state === 'running') {
      gestures.forEach(function(type) { window.removeEventListener(type, unlock, true); });
      return;
    }
    try { audio.context.resume().catch(function() {}); } catch (e) {}
  };
  if (audio.context && audio.context.state !== 'running')
    gestures.forEach(function(type) { window.addEventListener(type, unlock, true); });

  audio.halt = function(v) {
    v.serial = 0;
    if (v.source) {
      v.source.onended = null;
      try { v.source.stop(); } catch (e) {}
      v.source.disconnect();
      v.source = null;
    }
    if (v.timer !== null) clearTimeout(v.timer);
    v.timer = null;
  };
  audio.start = function(voice, v) {
    var serial = v.serial;
    var end = function() {
      if (v.serial !== serial) return;
      audio.halt(v);
      Module['_numbrina_media_play_ended'](voice, serial);
    };
    if (v.buffer && audio.context && audio.context.state === 'running') {
      var source = audio.context.createBufferSource();
      source.buffer = v.buffer;
      source.connect(audio.context.destination);
      source.onended = end;
      source.start();
      v.source = source;
    } else {
      v.timer = setTimeout(end, Math.max(0, v.seconds * 1000));
    }
  };
  audio.record = function(voice, seconds) {
    var old = audio.voices[voice];
    if (old) audio.halt(old);
    var v = { buffer: null, seconds: seconds, ready: false, serial: 0, source: null, timer: null };
    audio.voices[voice] = v;
    return v;
  };
});

EM_JS(int, numbrina_audio_decodes_vorbis, (), {
  try {
    return document.createElement('audio').canPlayType('audio/ogg; codecs="vorbis"').length > 0 ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// Hands the file's bytes to the browser's decoder and waits for it; seconds
// is the length known from the file, used until the decoder gives its own.
// Gives 0 when the browser cannot decode the file, 1 otherwise (also without
// audio at all, or a decoder that takes longer than 5 s: the sound then
// plays silently).
EM_ASYNC_JS(int, numbrina_audio_load, (int voice, const std::uint8_t* bytes, int size, double seconds), {
  var audio = Module.numbrinaAudio;
  var v = audio.record(voice, seconds);
  var ready = function(buffer) {
    if (audio.voices[voice] !== v || v.ready) return;
    if (buffer) {
      v.buffer = buffer;
      v.seconds = buffer.duration;
    }
    v.ready = true;
    if (v.serial) audio.start(voice, v);
  };
  if (!audio.context) {
    ready(null);
    return 1;
  }
  var data = HEAPU8.slice(bytes, bytes + size).buffer;
  var decoded = await new Promise(function(resolve) {
    var timer = setTimeout(function() { resolve(1); }, 5000);
    var settle = function(result) { clearTimeout(timer); resolve(result); };
    try {
      var refused = function(error) {
        audio.lastError = String((error && error.message) || error || '');
        settle(0);
      };
      var promise = audio.context.decodeAudioData(data, function(buffer) { ready(buffer); settle(1); }, refused);
      if (promise && promise.catch) promise.catch(refused);
    } catch (e) {
      refused(e);
    }
  });
  if (!decoded) delete audio.voices[voice];
  else if (!v.ready) ready(null);
  return decoded;
});

// The browser's words for the last file its decoder refused.
EM_JS(void, numbrina_audio_error_text, (char* buffer, int size), {
  stringToUTF8(Module.numbrinaAudio.lastError || '', buffer, size);
});

// Hands decoded 16-bit samples (channels interleaved) to the browser.
EM_JS(void, numbrina_audio_load_samples, (int voice, const std::int16_t* samples, int frames, int channels, int rate), {
  var audio = Module.numbrinaAudio;
  var v = audio.record(voice, rate > 0 ? frames / rate : 0);
  v.ready = true;
  if (!audio.context || frames <= 0 || channels <= 0) return;
  try {
    var buffer = audio.context.createBuffer(channels, frames, rate);
    var first = samples >> 1;
    for (var c = 0; c < channels; ++c) {
      var data = buffer.getChannelData(c);
      for (var i = 0; i < frames; ++i) data[i] = HEAP16[first + i * channels + c] / 32768;
    }
    v.buffer = buffer;
  } catch (e) {
    v.buffer = null;
  }
});

EM_JS(void, numbrina_audio_play, (int voice, unsigned serial), {
  var audio = Module.numbrinaAudio;
  var v = audio.voices[voice];
  if (!v) return;
  audio.halt(v);
  v.serial = serial;
  if (v.ready) audio.start(voice, v);
});

EM_JS(void, numbrina_audio_halt, (int voice), {
  var audio = Module.numbrinaAudio;
  if (audio.voices[voice]) audio.halt(audio.voices[voice]);
});

EM_JS(void, numbrina_audio_free, (int voice), {
  var audio = Module.numbrinaAudio;
  if (audio.voices[voice]) audio.halt(audio.voices[voice]);
  delete audio.voices[voice];
});
// clang-format on

namespace {

constexpr int kChannelCount = 16;
constexpr int kStreamVoice = 0;  // voices 1 to 16 are the channels

// What is playing on one voice. Busy is set when a play starts and cleared by
// whoever ends it first: the browser's end of the piece or a halt. Serial
// tells the browser's report of an earlier play from the current one's.
struct TVoiceSlot {
  bool Busy = false;
  bool WantsNotice = false;
  unsigned Serial = 0;
  TPlayEndReport Report;
};

struct TWebAudioState {
  std::array<bool, kChannelCount + 1> Taken{};
  std::array<TVoiceSlot, kChannelCount + 1> Slots;
  unsigned LastSerial = 0;
};

TWebAudioState& State() {
  static TWebAudioState state;
  return state;
}

bool EndPlay(TVoiceSlot& slot, TPlayEnd reason, bool report = true) {
  if (!slot.Busy) return false;
  slot.Busy = false;
  const bool wanted = slot.WantsNotice && report;
  slot.WantsNotice = false;
  if (wanted && slot.Report) {
    const TPlayEndReport toCall = slot.Report;  // the report may free the sound
    toCall(reason);
  }
  return true;
}

std::vector<std::uint8_t> ReadSoundFile(const std::string& fileName) {
  try {
    return ReadWholeFile(fileName);
  } catch (const EStreamError& e) {
    throw EMCIDeviceError(e.Message());
  }
}

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The length of a RIFF wave file from its format's byte rate and its data
// chunk, walking the chunks within the file's bounds.
double WaveSeconds(const std::vector<std::uint8_t>& b, const std::string& fileName) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    throw EMCIDeviceError("Not a WAVE file: " + fileName);
  std::uint32_t byteRate = 0, dataSize = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = U32At(b, at + 4);
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && at + 20 <= b.size()) byteRate = U32At(b, at + 16);
    if (std::memcmp(b.data() + at, "data", 4) == 0) dataSize = size;
    if (size > b.size()) break;
    at += 8 + size + (size & 1);
  }
  return byteRate == 0 ? 0.0 : static_cast<double>(dataSize) / byteRate;
}

// The browser's decoder refusing a file is the device error the native
// mixer raises for a file it cannot load.
void LoadInBrowser(int voice, const std::vector<std::uint8_t>& b, double seconds, const std::string& fileName) {
  if (numbrina_audio_load(voice, b.data(), static_cast<int>(b.size()), seconds)) return;
  std::array<char, 256> text{};
  numbrina_audio_error_text(text.data(), static_cast<int>(text.size()));
  throw EMCIDeviceError("Cannot decode " + fileName + (text[0] ? std::string(": ") + text.data() : std::string()));
}

// Checks an Ogg Vorbis file and gives its length; a browser that cannot
// decode Vorbis gets the samples decoded here instead.
void LoadOgg(int voice, const std::vector<std::uint8_t>& b, const std::string& fileName) {
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &error, nullptr);
  if (vorbis == nullptr) throw EMCIDeviceError("Not an Ogg Vorbis file: " + fileName);
  const double seconds = stb_vorbis_stream_length_in_seconds(vorbis);
  stb_vorbis_close(vorbis);
  if (numbrina_audio_decodes_vorbis()) {
    LoadInBrowser(voice, b, seconds, fileName);
    return;
  }
  int channels = 0, rate = 0;
  short* samples = nullptr;
  const int frames = stb_vorbis_decode_memory(b.data(), static_cast<int>(b.size()), &channels, &rate, &samples);
  if (frames < 0) throw EMCIDeviceError("Cannot decode " + fileName);
  numbrina_audio_load_samples(voice, samples, frames, channels, rate);
  std::free(samples);
}

void LoadInto(int voice, const std::string& fileName, TMediaFormat format) {
  const std::vector<std::uint8_t> bytes = ReadSoundFile(fileName);
  switch (format) {
    case TMediaFormat::Midi: throw EMCIDeviceError("MIDI music cannot be played in a web browser: " + fileName);
    case TMediaFormat::Ogg: LoadOgg(voice, bytes, fileName); return;
    case TMediaFormat::Wave: LoadInBrowser(voice, bytes, WaveSeconds(bytes, fileName), fileName); return;
    case TMediaFormat::Mp3: LoadInBrowser(voice, bytes, 0.0, fileName); return;
  }
}

}  // namespace

// The browser reports that a play ran to its end.
extern "C" EMSCRIPTEN_KEEPALIVE void numbrina_media_play_ended(int voice, unsigned serial) {
  if (voice < 0 || voice > kChannelCount) return;
  TVoiceSlot& slot = State().Slots[static_cast<std::size_t>(voice)];
  if (slot.Serial == serial) EndPlay(slot, TPlayEnd::Finished);
}

struct TMixerSound::TImpl {
  int VoiceIndex = -1;

  TVoiceSlot& Slot() const { return State().Slots[static_cast<std::size_t>(VoiceIndex)]; }

  // Claims the music stream if it is free, a channel otherwise.
  void TakeVoice(const TPlayEndReport& report) {
    auto& state = State();
    for (int i = 0; i <= kChannelCount && VoiceIndex < 0; ++i)
      if (!state.Taken[static_cast<std::size_t>(i)]) VoiceIndex = i;
    if (VoiceIndex < 0) throw EMCIDeviceError("All media devices are in use");
    state.Taken[static_cast<std::size_t>(VoiceIndex)] = true;
    Slot() = TVoiceSlot{false, false, 0, report};
  }

  void ReleaseVoice() {
    numbrina_audio_free(VoiceIndex);
    Slot() = TVoiceSlot{};
    State().Taken[static_cast<std::size_t>(VoiceIndex)] = false;
  }
};

std::unique_ptr<TMixerSound> TMixerSound::Load(const std::string& fileName, TMediaFormat format,
                                               TPlayEndReport report) {
  numbrina_audio_open();
  auto impl = std::make_unique<TImpl>();
  impl->TakeVoice(report);
  try {
    LoadInto(impl->VoiceIndex, fileName, format);
  } catch (...) {
    impl->ReleaseVoice();
    throw;
  }
  return std::unique_ptr<TMixerSound>(new TMixerSound(std::move(impl)));
}

TMixerSound::TMixerSound(std::unique_ptr<TImpl> impl) : FImpl(std::move(impl)) {}

TMixerSound::~TMixerSound() {
  Halt(TPlayEnd::Aborted);
  FImpl->ReleaseVoice();
}

void TMixerSound::Play(bool notify) {
  Halt(TPlayEnd::Aborted);
  TVoiceSlot& slot = FImpl->Slot();
  slot.Busy = true;
  slot.WantsNotice = notify;
  slot.Serial = ++State().LastSerial;
  numbrina_audio_play(FImpl->VoiceIndex, slot.Serial);
}

bool TMixerSound::Halt(TPlayEnd reason) {
  numbrina_audio_halt(FImpl->VoiceIndex);
  return EndPlay(FImpl->Slot(), reason);
}

void TMixerSound::Supersede() {
  TVoiceSlot& slot = FImpl->Slot();
  const bool wanted = slot.Busy && slot.WantsNotice;
  slot.WantsNotice = false;
  if (wanted && slot.Report) {
    const TPlayEndReport toCall = slot.Report;
    toCall(TPlayEnd::Superseded);
  }
}

bool TMixerSound::Playing() const { return FImpl->Slot().Busy; }

TMixerVoice TMixerSound::Voice() const {
  return FImpl->VoiceIndex == kStreamVoice ? TMixerVoice::MusicStream : TMixerVoice::Channel;
}
