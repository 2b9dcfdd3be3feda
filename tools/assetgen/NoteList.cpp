/*
 * Reads a tune written as lines of text and builds one list of timed notes per track. Each note
 * line adds to its track within the current part, with starts counted from the part's beginning.
 * Tracks and parts must therefore be declared above the lines that use them, and a meter governs
 * the bars read after it. Assemble then lays the parts end to end in playing order and shifts
 * their notes to final ticks. The first error ends the parse with an exception.
 */
#include "NoteList.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "CairoRaster.h"

namespace assetgen {

namespace {

[[noreturn]] void Fail(int line, const std::string& what) {
  throw ToolError("line " + std::to_string(line) + ": " + what);
}

// A drum track looks names up here instead of in ParsePitch, so they need no octave, and "c" is a
// drum there, not the note.
const std::map<std::string, int>& DrumNotes() {
  static const std::map<std::string, int> drums{
      {"k", 36},  {"s", 38},  {"h", 42},  {"o", 46},  {"c", 49},  {"cl", 39}, {"tb", 54},
      {"sh", 70}, {"wb", 76}, {"wl", 77}, {"cb", 56}, {"tri", 81}, {"tl", 45}, {"tm", 47},
      {"th", 50}};
  return drums;
}

// "c#5" (or "cs5"), "bb3", "e4": MIDI note number, or -1 when the text is no note.
int ParsePitch(const std::string& text) {
  static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (text.size() < 2 || text[0] < 'a' || text[0] > 'g') return -1;
  int pitch = semitone[text[0] - 'a'];
  std::size_t i = 1;
  // In "bb3" the first b is the note and the second lowers it; marks may repeat. A name without an
  // octave, such as "c#", is refused below.
  for (; i < text.size() && (text[i] == '#' || text[i] == 's' || text[i] == 'b'); ++i)
    pitch += text[i] == 'b' ? -1 : 1;
  if (i == text.size()) return -1;
  int octave = 0;
  bool negative = false;
  if (text[i] == '-') negative = true, ++i;
  if (i == text.size()) return -1;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    octave = octave * 10 + (text[i] - '0');
  }
  // Octave -1 starts at 0, so "c4" is 4 * 12 + 12 + 0 = 60 and "bb3" is 36 + 12 + 10 = 58. Results
  // outside MIDI's 0 to 127 count as no note.
  const int note = (negative ? -octave : octave) * 12 + 12 + pitch;
  return note >= 0 && note <= 127 ? note : -1;
}

std::int64_t ParseLength(const std::string& text, int line) {
  std::size_t i = 0;
  int denominator = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
    denominator = denominator * 10 + (text[i++] - '0');
  // Text without leading digits leaves 0 here and is refused before the division.
  if (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8 &&
      denominator != 16 && denominator != 32)
    Fail(line, "length \"" + text + "\" is not 1, 2, 4, 8, 16 or 32");
  std::int64_t ticks = 4 * kTicksPerQuarter / denominator;
  // Each dot adds half of what the previous one added: "4." lasts 1.5 quarters, "4.." 1.75. A "t"
  // keeps two thirds, so three "8t" fill one quarter.
  std::int64_t add = ticks / 2;
  for (; i < text.size(); ++i) {
    if (text[i] == '.' && add > 0) {
      ticks += add;
      add /= 2;
    } else if (text[i] == 't') {
      ticks = ticks * 2 / 3;
    } else {
      Fail(line, "length \"" + text + "\" is not understood");
    }
  }
  return ticks;
}

struct PartTrack {
  std::vector<NoteEvent> Notes;  // starts relative to the part
  std::int64_t Length = 0;
  // Stays in force until a token gives another length, even across lines; each track begins every
  // part with quarter notes.
  std::int64_t CurrentLength = kTicksPerQuarter;
};

// A track with no note line in a part has no entry here and stays silent while the part plays.
struct Part {
  std::map<std::string, PartTrack> Tracks;
};

class Parser {
 public:
  Tune Parse(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      ++LineNo;
      if (const auto hash = line.find('#'); hash != std::string::npos) {
        // A '#' right after a note letter is a sharp; comments start at " #" or line start.
        std::size_t comment = std::string::npos;
        for (std::size_t i = 0; i < line.size(); ++i)
          if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            comment = i;
            break;
          }
        if (comment != std::string::npos) line.erase(comment);
      }
      ParseLine(line);
    }
    if (Play.empty()) Fail(LineNo, "no \"play\" line");
    Assemble();
    return Result;
  }

 private:
  void ParseLine(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) return;
    std::string rest;
    std::getline(in, rest);
    rest.erase(0, rest.find_first_not_of(" \t"));
    if (word == "title") {
      Result.Title = rest;
    } else if (word == "origin") {
      Result.Origin = rest;
    } else if (word == "tempo") {
      // Text that is no number reads as 0 and fails the range check.
      Result.Tempo = std::atof(rest.c_str());
      if (Result.Tempo < 20 || Result.Tempo > 400) Fail(LineNo, "tempo 20 to 400 expected");
    } else if (word == "meter") {
      int beats = 0, unit = 0;
      char slash = 0;
      std::istringstream m(rest);
      if (!(m >> beats >> slash >> unit) || slash != '/' || beats < 1 || (unit != 2 && unit != 4 && unit != 8))
        Fail(LineNo, "meter like 4/4 or 6/8 expected");
      Result.BarTicks = std::int64_t(beats) * 4 * kTicksPerQuarter / unit;
    } else if (word == "track") {
      ParseTrack(rest);
    } else if (word == "part") {
      if (rest.empty() || Parts.count(rest)) Fail(LineNo, "part needs a new name");
      // Creates the part before it has notes, so a repeated name is noticed and "play" accepts an
      // empty part.
      Parts[rest];
      CurrentPart = rest;
    } else if (word == "play") {
      std::istringstream p(rest);
      std::string name;
      while (p >> name) {
        if (!Parts.count(name)) Fail(LineNo, "unknown part \"" + name + "\"");
        Play.push_back(name);
      }
    } else if (TrackIndex.count(word)) {
      if (CurrentPart.empty()) Fail(LineNo, "notes before the first \"part\"");
      ParseNotes(Result.Tracks[TrackIndex[word]], Parts[CurrentPart].Tracks[word], rest);
    } else {
      Fail(LineNo, "unknown word \"" + word + "\"");
    }
  }

  void ParseTrack(const std::string& text) {
    std::istringstream in(text);
    Track t;
    if (!(in >> t.Name) || TrackIndex.count(t.Name)) Fail(LineNo, "track needs a new name");
    t.Channel = static_cast<int>(Result.Tracks.size());
    // Counted from 0, track 8 keeps channel 8 and track 9 moves to 10, so track 14 gets the last
    // channel, 15. The limit is tested after the settings because "drums" still changes the
    // channel.
    if (t.Channel >= 9) ++t.Channel;  // channel 10 (9 from 0) is the drums'
    std::string key;
    while (in >> key) {
      if (key == "drums") {
        t.Drums = true;
        t.Channel = 9;
        continue;
      }
      double value = 0;
      if (!(in >> value)) Fail(LineNo, "\"" + key + "\" needs a value");
      if (key == "program" && value >= 0 && value <= 127) t.Program = int(value);
      else if (key == "volume" && value >= 0 && value <= 127) t.Volume = int(value);
      else if (key == "pan" && value >= 0 && value <= 127) t.Pan = int(value);
      else if (key == "gate" && value > 0 && value <= 1) t.Gate = value;
      else Fail(LineNo, "track setting \"" + key + "\" out of range or unknown");
    }
    if (t.Channel > 15) Fail(LineNo, "too many tracks");
    TrackIndex[t.Name] = Result.Tracks.size();
    Result.Tracks.push_back(t);
  }

  // Appends one line of notes to the part and checks each bar against the meter. A line has to end
  // on a closed bar, so the next line for the same track starts at a bar line as well.
  void ParseNotes(const Track& track, PartTrack& part, std::string text) {
    // Bar lines may touch their neighbours: "|c5" is "| c5".
    std::string spaced;
    for (char c : text) {
      if (c == '|') spaced += " | ";
      else spaced += c;
    }
    std::istringstream in(spaced);
    std::string token;
    std::int64_t barStart = part.Length;
    std::size_t barFirstNote = part.Notes.size();
    // -1 means no whole bar has been closed in this line yet, so a repeat cannot reach back to an
    // earlier line.
    std::int64_t lastBarStart = -1, lastBarEnd = -1;
    std::size_t lastBarFirst = 0, lastBarEndNote = 0;
    while (in >> token) {
      if (token == "|") {
        const std::int64_t filled = part.Length - barStart;
        // An empty bar passes, which allows a bar line at the start of a line and after a repeat.
        if (filled != 0 && filled != Result.BarTicks)
          Fail(LineNo, "a bar holds " + std::to_string(filled) + " ticks, the meter wants " +
                           std::to_string(Result.BarTicks));
        if (filled != 0) {
          lastBarStart = barStart;
          lastBarEnd = part.Length;
          lastBarFirst = barFirstNote;
          lastBarEndNote = part.Notes.size();
        }
        barStart = part.Length;
        barFirstNote = part.Notes.size();
      } else if (token[0] == '*') {
        const int times = std::atoi(token.c_str() + 1);
        if (lastBarStart < 0 || times < 1 || barStart != part.Length)
          Fail(LineNo, "\"" + token + "\" must follow a whole bar");
        // The count includes the bar already written: "*4" adds three copies, "*1" none. Length
        // grows with each copy, so for a bar of 4 quarters starting at 0 the shifts are 4, 8 and
        // 12 quarters.
        for (int n = 1; n < times; ++n) {
          const std::int64_t shift = part.Length - lastBarStart;
          for (std::size_t i = lastBarFirst; i < lastBarEndNote; ++i) {
            NoteEvent e = part.Notes[i];
            e.Start += shift;
            part.Notes.push_back(e);
          }
          part.Length += lastBarEnd - lastBarStart;
        }
        barStart = part.Length;
        barFirstNote = part.Notes.size();
      } else {
        ParseNote(track, part, token);
      }
    }
    if (part.Length != barStart) Fail(LineNo, "the last bar of the line is not closed by \"|\"");
  }

  // A token such as ">c4+e4:8" is an accent, the names sounding together and a length. Both notes
  // start at the same tick and the part moves on once, by an eighth; "r" adds time but no note.
  void ParseNote(const Track& track, PartTrack& part, std::string token) {
    int velocity = track.Volume;
    if (token[0] == '>') {
      velocity = std::min(127, velocity + 22);
      token.erase(0, 1);
    }
    if (const auto colon = token.find(':'); colon != std::string::npos) {
      part.CurrentLength = ParseLength(token.substr(colon + 1), LineNo);
      token.erase(colon);
    }
    std::istringstream chord(token);
    std::string name;
    while (std::getline(chord, name, '+')) {
      if (name == "r") continue;
      int pitch = -1;
      if (track.Drums) {
        const auto it = DrumNotes().find(name);
        if (it != DrumNotes().end()) pitch = it->second;
      } else {
        pitch = ParsePitch(name);
      }
      if (pitch < 0) Fail(LineNo, "\"" + name + "\" is no " + (track.Drums ? "drum" : "note"));
      part.Notes.push_back({part.Length, part.CurrentLength, pitch, velocity});
    }
    part.Length += part.CurrentLength;
  }

  // Notes are copied, so a part may play several times: with parts a and b of 8 and 4 bars, "play
  // a b a" starts them at bars 0, 8 and 12. Tracks used in a part must be equally long, which
  // reveals a forgotten bar.
  void Assemble() {
    std::int64_t at = 0;
    for (const std::string& name : Play) {
      const Part& part = Parts[name];
      std::int64_t length = 0;
      for (const auto& [track, notes] : part.Tracks) length = std::max(length, notes.Length);
      for (const auto& [track, notes] : part.Tracks) {
        if (notes.Length != length)
          throw ToolError("part " + name + ": track " + track + " is " + std::to_string(notes.Length) +
                          " ticks long, the part " + std::to_string(length));
        Track& t = Result.Tracks[TrackIndex[track]];
        for (NoteEvent e : notes.Notes) {
          e.Start += at;
          t.Notes.push_back(e);
        }
      }
      at += length;
    }
    Result.LengthTicks = at;
  }

  Tune Result;
  int LineNo = 0;
  // Holds positions rather than pointers, because adding a track can move the others in memory.
  std::map<std::string, std::size_t> TrackIndex;
  std::map<std::string, Part> Parts;
  std::string CurrentPart;
  std::vector<std::string> Play;
};

}  // namespace

// Each text gets a fresh Parser, since its state builds up from line to line and is never reset.
Tune ParseTune(const std::string& text) { return Parser().Parse(text); }

}  // namespace assetgen
