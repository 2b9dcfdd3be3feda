#pragma once
// Standard MIDI files (format 1) of note-list tunes.
#include <cstdint>
#include <vector>

#include "NoteList.h"

namespace assetgen {

// A tempo track, then one track per instrument. A beat of silence follows the
// last note so that the synthesiser lets it ring out.
std::vector<std::uint8_t> EncodeMidi(const Tune& tune);

}  // namespace assetgen
