#pragma once
// A game folder for one end-to-end test, made by the test itself (song list,
// pictures, the child's bundle), and a run of the scripted driver in it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sys/types.h>
#include <string>
#include <vector>

#include "JsonValue.h"
#include "Types.h"

namespace e2e {

// Colours of the fixture pictures, so that screenshots can tell them apart.
constexpr TColor BedRoomColor = 0x00E6C8A0;  // 0x00BBGGRR
constexpr TColor LogoColor = 0x0030A0F0;

// The panorama's five pictures in ring order, each 400 x 300 with a dark band
// along its left edge so that the seams show.
inline constexpr const char* PanoramaFiles[] = {"02rumah1.jpg", "03rumah2.jpg", "04rumah3.jpg", "00taman1.jpg",
                                                "01taman2.jpg"};
constexpr int PanoramaWidth = 400;
constexpr int PanoramaHeight = 300;
// The quiz's pictures, each a full window but the menu picture.
inline constexpr const char* QuizPictureFiles[] = {"Frog.jpg", "Cat.jpg", "Girl.jpg", "caravan.jpg", "Frame.jpg"};
constexpr int SelectWidth = 200, SelectHeight = 100;
// Sizes of the pictures of the bundles: the child's frames and the rewards.
constexpr int KidWidth = 60, KidHeight = 75;
constexpr int RewardCount = 3;
constexpr int RewardWidth = 80, RewardHeight = 60;
// The song list's lines: what each line names.
inline constexpr const char* SongFiles[] = {"title.wav", "door0.wav",  "door1.wav", "door2.wav",
                                            "door3.wav", "right.wav",  "wrong.wav", "enter.wav",
                                            "choose.wav", "reward.wav", "oops.wav"};
// The sentences at the four doors, one a line of "kata2.txt".
inline constexpr const char* DoorSentences[] = {
    "Ini rumah Pak Tani yang suka menanam jagung",
    "Mari belajar kali di rumah biru",
    "Rumah merah punya soal sampai seribu",
    "Taman bunga untuk soal yang besar sekali",
};

struct TPlayerRecord {
  std::string Name;
  std::int32_t Score = 0, Correct = 0, Wrong = 0;
  std::uint32_t Color = 0;
};

// The roster file's bytes, written independently of the roster code.
std::vector<std::uint8_t> RosterBytes(const std::vector<TPlayerRecord>& players, std::int32_t current);

struct TDriverRun {
  int ExitCode = -1;
  std::vector<std::string> Boxes;      // texts of the "box: " lines
  std::vector<TJsonValue> States;      // the state lines, parsed
  std::vector<std::string> Lines;      // every line of standard output
  std::string Errors;                  // standard error
};

class TGameFolder {
 public:
  // A fresh folder holding the data every screen reads.
  TGameFolder();
  ~TGameFolder();
  TGameFolder(const TGameFolder&) = delete;
  TGameFolder& operator=(const TGameFolder&) = delete;

  const std::filesystem::path& Path() const { return Dir; }
  std::filesystem::path File(const std::string& name) const { return Dir / name; }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  void Write(const std::string& name, const std::string& text) const;
  std::vector<std::uint8_t> Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name) const;
  // A bundle of count pictures of 60 x 75, each a block of its own colour on
  // black; the wait screen reads "kid.vkt", the game window "Kid.VKT".
  void WriteKidBundle(int count, const std::string& name = "kid.vkt") const;

  // Runs the driver on the script in this folder; options go before the
  // script's name on its command line (quoted by the caller).
  TDriverRun Run(const std::string& script, const std::string& options = "") const;

 private:
  // The panorama, the door sentences, the quiz's pictures and rewards.
  void WriteGameWindowData() const;

  std::filesystem::path Dir;
};

// The driver started on pipes in a game folder, for scripts whose next
// commands depend on what the program has shown (a question's answer).
// Every read has a time limit, so a driver that hangs fails the test.
class TDriverSession {
 public:
  // options: the driver's own (e.g. "--latihan").
  explicit TDriverSession(const TGameFolder& folder, const std::vector<std::string>& options = {});
  // Ends the driver if it still runs.
  ~TDriverSession();
  TDriverSession(const TDriverSession&) = delete;
  TDriverSession& operator=(const TDriverSession&) = delete;

  // Sends script lines; a missing final newline is added.
  void Send(const std::string& commands);
  // The next printed line that is not a box; throws std::runtime_error when
  // none comes in time or the driver has ended.
  std::string ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Sends "state" and reads its line.
  TJsonValue State();
  // Ends the script and waits for the driver: its exit status, -1 when it
  // did not end in time or was killed.
  int Finish(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  const std::vector<std::string>& Boxes() const { return FBoxes; }
  // What the driver wrote to standard error so far.
  std::string Errors() const;

 private:
  pid_t Pid = -1;
  int Input = -1, Output = -1;
  std::string Pending;
  std::vector<std::string> FBoxes;
  std::filesystem::path ErrorFile;
};

// A mono 16-bit WAV of a quiet tone.
std::vector<std::uint8_t> ToneWav(double seconds);

// The pixels of a screenshot the driver wrote.
TPixelImage LoadShot(const std::filesystem::path& file);

}  // namespace e2e
