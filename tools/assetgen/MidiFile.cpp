/*
 * Turns a tune's notes into the bytes of a multi-track MIDI file. EncodeMidi writes the header and
 * a tempo track, then collects each track's settings and note events at absolute ticks. TrackChunk
 * sorts them and stores the gaps between them, so events may be added in whatever order suits.
 * Every chunk is given the same end tick.
 */
#include "MidiFile.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

void PutBe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Seven bits go into each byte, so 32 bits need at most five. The low group is found first but
  // written last, and each byte except the last carries the top bit: 200 becomes 81 48 in hex.
  std::uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = value & 0x7F;
    value >>= 7;
  } while (value);
  while (n-- > 0) out.push_back(static_cast<std::uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

struct Event {
  std::int64_t Tick;
  int Order;  // at one tick: settings, then note offs, then note ons
  std::vector<std::uint8_t> Bytes;
};

std::vector<std::uint8_t> TrackChunk(std::vector<Event> events, std::int64_t endTick) {
  // A note ending at the tick where the same pitch starts again must send its off first, or it
  // would silence the new note. The stable sort keeps a track's settings in the order they were
  // added.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.Tick != b.Tick ? a.Tick < b.Tick : a.Order < b.Order;
  });
  std::vector<std::uint8_t> body;
  std::int64_t at = 0;
  for (const Event& e : events) {
    PutVarLen(body, static_cast<std::uint32_t>(e.Tick - at));
    body.insert(body.end(), e.Bytes.begin(), e.Bytes.end());
    at = e.Tick;
  }
  PutVarLen(body, static_cast<std::uint32_t>(std::max<std::int64_t>(0, endTick - at)));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});  // end of track
  std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
  PutBe(chunk, static_cast<std::uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

}  // namespace

std::vector<std::uint8_t> EncodeMidi(const Tune& tune) {
  const std::int64_t end = tune.LengthTicks + kTicksPerQuarter;
  std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
  PutBe(out, 6, 4);
  PutBe(out, 1, 2);  // format 1
  PutBe(out, static_cast<std::uint32_t>(tune.Tracks.size() + 1), 2);
  PutBe(out, kTicksPerQuarter, 2);

  // At tempo 120 this is 500000 microseconds, stored in three bytes as 07 A1 20.
  const auto microsPerQuarter = static_cast<std::uint32_t>(std::lround(60'000'000.0 / tune.Tempo));
  std::vector<Event> tempo{{0, 0, {0xFF, 0x51, 0x03, std::uint8_t(microsPerQuarter >> 16),
                                   std::uint8_t(microsPerQuarter >> 8), std::uint8_t(microsPerQuarter)}}};
  const auto head = TrackChunk(tempo, end);
  out.insert(out.end(), head.begin(), head.end());

  for (const Track& track : tune.Tracks) {
    const auto ch = static_cast<std::uint8_t>(track.Channel);
    std::vector<Event> events{
        {0, 0, {std::uint8_t(0xC0 | ch), std::uint8_t(track.Program)}},
        {0, 0, {std::uint8_t(0xB0 | ch), 7, 100}},  // loudness comes from the velocities
        {0, 0, {std::uint8_t(0xB0 | ch), 10, std::uint8_t(track.Pan)}},
        {0, 0, {std::uint8_t(0xB0 | ch), 91, 40}},  // a little reverb
    };
    for (const NoteEvent& n : track.Notes) {
      // Gate shortens the sound but not the step to the next note; the floor of a sixteenth of a
      // beat keeps very short notes from vanishing.
      const auto sounding = std::max<std::int64_t>(
          kTicksPerQuarter / 16, static_cast<std::int64_t>(std::llround(n.Length * track.Gate)));
      events.push_back({n.Start, 2, {std::uint8_t(0x90 | ch), std::uint8_t(n.Pitch), std::uint8_t(n.Velocity)}});
      events.push_back({n.Start + sounding, 1, {std::uint8_t(0x80 | ch), std::uint8_t(n.Pitch), 0}});
    }
    const auto chunk = TrackChunk(std::move(events), end);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

}  // namespace assetgen
