// Placeholder of the web edition's sound until Web Audio lands: every sound
// is silent and its play ends at once.
#include "MixerOutput.h"

struct TMixerSound::TImpl {
  TPlayEndReport Report;
};

std::unique_ptr<TMixerSound> TMixerSound::Load(const std::string&, TMediaFormat, TPlayEndReport report) {
  auto impl = std::make_unique<TImpl>();
  impl->Report = std::move(report);
  return std::unique_ptr<TMixerSound>(new TMixerSound(std::move(impl)));
}

TMixerSound::TMixerSound(std::unique_ptr<TImpl> impl) : FImpl(std::move(impl)) {}
TMixerSound::~TMixerSound() = default;

void TMixerSound::Play(bool notify) {
  if (notify && FImpl->Report) FImpl->Report(TPlayEnd::Finished);
}
bool TMixerSound::Halt(TPlayEnd) { return false; }
void TMixerSound::Supersede() {}
bool TMixerSound::Playing() const { return false; }
TMixerVoice TMixerSound::Voice() const { return TMixerVoice::Channel; }
