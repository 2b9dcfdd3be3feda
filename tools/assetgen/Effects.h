#pragma once
// Short sound effects synthesised from a description (assets/effects/*.txt):
//
//   tone WAVE FROM TO SECONDS VOLUME   a tone gliding from FROM to TO hertz;
//                                      WAVE is sine, square, triangle or noise
//   rest SECONDS                       silence
//
// Each tone starts softly and fades out, so nothing clicks.
#include <cstdint>
#include <string>
#include <vector>

#include "Pcm.h"

namespace assetgen {

constexpr int kEffectRate = 22050;

// Mono sound of the description; throws ToolError naming a bad line.
PcmSound SynthesiseEffect(const std::string& description);

}  // namespace assetgen
