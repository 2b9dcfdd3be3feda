#pragma once
// Tunes written as note lists (assets/music/*.txt). The format, in short:
//
//   title  Katak Melompat
//   origin original tune of the Numbrina team
//   tempo  128                 quarter notes a minute
//   meter  4/4                 every bar between "|" must hold exactly this
//   track  lead program 12 volume 100 pan 64 gate 0.8
//   track  beat drums volume 80
//   part   A
//   lead | c5:8 d5 e5 g5 a5:4 g5 | c6:2. r:4 |
//   beat | k:8 h s h k h s h |*2
//   play   A A
//
// A note is a letter a to g, sharps "#" or "s" or flats "b", and an octave
// (c4 is middle C; fs4 is the F sharp above it); "r" is a rest; notes joined by "+" sound together; ">" in front
// accents. ":N" sets the length (1, 2, 4, 8, 16, 32; "." dotted, "t" a
// triplet's share) and holds for the following notes of the line. "*N" after a
// bar plays that bar N times. Drum tracks name drums instead of notes:
// k kick, s snare, h closed hat, o open hat, c crash, cl clap, tb tambourine,
// sh shaker, wb/wl high/low wood block, cb cowbell, tri triangle,
// tl/tm/th low/middle/high tom.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kTicksPerQuarter = 480;

struct NoteEvent {
  std::int64_t Start = 0;   // ticks from the beginning of the tune
  std::int64_t Length = 0;  // ticks
  int Pitch = 60;           // MIDI note number
  int Velocity = 100;
};

struct Track {
  std::string Name;
  int Channel = 0;
  int Program = 0;
  int Volume = 100;
  int Pan = 64;
  double Gate = 0.9;  // share of its length that a note sounds
  bool Drums = false;
  std::vector<NoteEvent> Notes;
};

struct Tune {
  std::string Title;
  std::string Origin;
  double Tempo = 120;          // quarter notes a minute
  std::int64_t BarTicks = 4 * kTicksPerQuarter;
  std::int64_t LengthTicks = 0;
  std::vector<Track> Tracks;

  double Seconds() const { return LengthTicks / double(kTicksPerQuarter) * 60.0 / Tempo; }
};

// Throws ToolError naming the line at fault.
Tune ParseTune(const std::string& text);

}  // namespace assetgen
