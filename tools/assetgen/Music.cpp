/*
 * Makes the sound files named in the song list, then the list itself. WriteMusic checks each line
 * against its role in kRoles, synthesises effects at once and queues tunes for two threads. A tune
 * goes from note text to MIDI, to a WAV from the synthesiser, to a trimmed and levelled WAV, to
 * Ogg. Errors travel as exceptions, and the game's list is written only after all the sounds have
 * been made.
 */
#include "Music.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <atomic>
#include <exception>
#include <future>
#include <vector>

#include "Effects.h"
#include "ImageFiles.h"
#include "MidiFile.h"
#include "NoteList.h"
#include "Pcm.h"
#include "CairoRaster.h"
#include "Texts.h"

extern char** environ;

namespace assetgen {

namespace {

// After a tune's last bar: how long it may ring out, and the fade that ends it.
constexpr double kTailSeconds = 1.0;
constexpr double kFadeSeconds = 0.5;
// Loudest sample of every rendered piece, as a share of full scale.
constexpr double kMusicPeak = 0.72;

// The position is the song list's line number, counted from 0. For tunes the limits apply to the
// notes plus the one-second tail, so a jingle needs at least one second of music to reach 2.
constexpr std::array<SongRole, kSongLines> kRoles{{
    {"title tune", ".ogg", 10, 90},
    {"tune of door 0", ".ogg", 20, 60},
    {"tune of door 1", ".ogg", 20, 60},
    {"tune of door 2", ".ogg", 20, 60},
    {"tune of door 3", ".ogg", 20, 60},
    {"right-answer jingle", ".ogg", 2, 4},
    {"wrong-answer jingle", ".ogg", 2, 4},
    {"entering effect", ".wav", 0.05, 2},
    {"choosing effect", ".wav", 0.05, 2},
    {"right-answer effect", ".wav", 0.05, 2},
    {"wrong-answer effect", ".wav", 0.05, 2},
}};

std::string ReadText(const std::filesystem::path& file) {
  const auto bytes = ReadBytes(file);
  return {bytes.begin(), bytes.end()};
}

// Runs a program without a shell and waits for it; throws when it fails.
void RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which stay alive until the program has ended; the
  // list must close with a null pointer.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    throw ToolError("cannot start " + args[0]);
  int status = 0;
  // A program ended by a signal counts as failed too, not only one with a nonzero exit code. The
  // last argument names the file in the message, so callers put the input file last.
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw ToolError(args[0] + " failed for " + args.back());
}

void CheckLength(int line, const std::string& name, double seconds) {
  const SongRole& role = RoleOfSongLine(line);
  if (seconds < role.MinSeconds || seconds > role.MaxSeconds) {
    char text[200];
    std::snprintf(text, sizeof text, "%s (%s) lasts %.1f s; it should last %.0f to %.0f s",
                  name.c_str(), role.What, seconds, role.MinSeconds, role.MaxSeconds);
    throw ToolError(text);
  }
}

void MakeTune(int line, const std::filesystem::path& source, const std::filesystem::path& target,
              const MusicTools& tools) {
  Tune tune;
  try {
    tune = ParseTune(ReadText(source));
  } catch (const ToolError& e) {
    throw ToolError(source.filename().string() + " " + e.what());
  }
  const double seconds = tune.Seconds() + kTailSeconds;
  CheckLength(line, source.filename().string(), seconds);
  const auto stem = target.stem().string();
  const auto midi = tools.Work / (stem + ".mid");
  const auto wav = tools.Work / (stem + ".wav");
  WriteBytes(midi, EncodeMidi(tune));
  RunProgram({tools.FluidSynth, "-n", "-i", "-q", "-g", "0.7", "-r", "44100", "-F", wav.string(),
              tools.SoundFont, midi.string()});
  // The synthesiser lets long voices (cymbals, bells) ring on for seconds after
  // the last note: keep a short tail only, and bring every piece to one level.
  PcmSound sound = DecodeWav(ReadBytes(wav));
  FinishSound(sound, seconds, kFadeSeconds, kMusicPeak);
  WriteBytes(wav, EncodeWav(sound));
  RunProgram({tools.OggEnc, "-Q", "-q", "4", "-o", target.string(), wav.string()});
}

void MakeEffect(int line, const std::filesystem::path& source, const std::filesystem::path& target) {
  PcmSound sound;
  try {
    sound = SynthesiseEffect(ReadText(source));
  } catch (const ToolError& e) {
    throw ToolError(source.filename().string() + " " + e.what());
  }
  CheckLength(line, source.filename().string(), sound.Seconds());
  WriteBytes(target, EncodeWav(sound));
}

}  // namespace

const SongRole& RoleOfSongLine(int line) { return kRoles.at(static_cast<std::size_t>(line)); }

void WriteMusic(const std::filesystem::path& assets, const std::filesystem::path& game,
                const MusicTools& tools) {
  const auto songs = ReadSourceLines(assets / "music" / "SongList.txt");
  if (songs.size() != kSongLines)
    throw ToolError("SongList.txt needs " + std::to_string(kSongLines) + " lines, it has " +
                    std::to_string(songs.size()));
  // Tunes render two at a time: the synthesiser and the encoder take most of the time.
  struct TuneJob {
    int Line;
    std::filesystem::path Source, Target;
  };
  std::vector<TuneJob> jobs;
  for (int line = 0; line < kSongLines; ++line) {
    const std::filesystem::path name = songs[line];
    const SongRole& role = RoleOfSongLine(line);
    // A bare file name keeps the output directly in the game folder. Tunes start only after this
    // loop, so a wrong name stops the run before any of them is rendered.
    if (name.has_parent_path() || name.extension() != role.Extension)
      throw ToolError("SongList.txt line " + std::to_string(line) + " (" + role.What +
                      ") must name a " + role.Extension + " file in the game folder");
    const auto stem = name.stem().string();
    if (role.Extension == std::string(".ogg"))
      jobs.push_back({line, assets / "music" / (stem + ".txt"), game / name});
    else
      MakeEffect(line, assets / "effects" / (stem + ".txt"), game / name);
  }
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    // next++ hands each index to one thread; a thread that finishes early simply takes the next
    // tune.
    for (std::size_t i; (i = next++) < jobs.size();) MakeTune(jobs[i].Line, jobs[i].Source, jobs[i].Target, tools);
  };
  auto second = std::async(std::launch::async, worker);
  std::exception_ptr failure;
  try {
    worker();
  } catch (...) {
    failure = std::current_exception();
    // Leaves the other thread no more tunes, so it stops after its current one.
    next = jobs.size();
  }
  // Waits for the second thread, which uses jobs and next by reference, and rethrows its failure
  // if it had one; that failure then takes precedence over the one saved here.
  second.get();
  if (failure) std::rethrow_exception(failure);
  WriteGameText(game / "SongList.txt", songs);
}

}  // namespace assetgen
