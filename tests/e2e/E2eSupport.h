#pragma once
// A game folder for one end-to-end test, made by the test itself (song list,
// pictures, the child's bundle), and a run of the scripted driver in it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "JsonValue.h"
#include "Types.h"

namespace e2e {

// Colours of the fixture pictures, so that screenshots can tell them apart.
constexpr TColor BedRoomColor = 0x00E6C8A0;  // 0x00BBGGRR
constexpr TColor LogoColor = 0x0030A0F0;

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
  // A bundle of count pictures of 60 x 75.
  void WriteKidBundle(int count) const;

  // Runs the driver on the script in this folder.
  TDriverRun Run(const std::string& script) const;

 private:
  std::filesystem::path Dir;
};

// The pixels of a screenshot the driver wrote.
TPixelImage LoadShot(const std::filesystem::path& file);

}  // namespace e2e
