/*
 * Builds a temporary game folder out of generated pictures, sounds and texts, and reads back what
 * a run leaves there. The constructor writes a complete set of data, so a test starts from a
 * folder that works and then removes or replaces single files. Pictures are plain coloured areas,
 * encoded as JPEG files or as BMP images one after another in a bundle. The roster and sound bytes
 * are put together by hand, low byte first. The destructor deletes the folder unless the test has
 * failed.
 */
#include "E2eSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "BmpCodec.h"
#include "Classes.h"
#include "JpegCodec.h"
#include "PngCodec.h"

namespace e2e {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Low byte first: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteJpegImage(const std::filesystem::path& file, const TPixelImage& image) {
  const auto bytes = EncodeJpeg(image, 95);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

void WriteJpeg(const std::filesystem::path& file, int width, int height, TColor color) {
  WriteJpegImage(file, TPixelImage(width, height, ColorToPixel(color)));
}

}  // namespace

std::vector<std::uint8_t> RosterBytes(const std::vector<TPlayerRecord>& players, std::int32_t current) {
  std::vector<std::uint8_t> out;
  // The file opens with the number of players and the current index, four bytes each; 36 bytes for
  // each player follow.
  Put32(out, static_cast<std::uint32_t>(players.size()));
  Put32(out, static_cast<std::uint32_t>(current));
  for (const auto& p : players) {
    // The name is a length byte and 19 bytes filled up with zeros: "budi" gives 4, its four
    // letters and 15 zeros. A name has to fit those 19 bytes.
    out.push_back(static_cast<std::uint8_t>(p.Name.size()));
    for (std::size_t i = 0; i < 19; ++i) out.push_back(i < p.Name.size() ? static_cast<std::uint8_t>(p.Name[i]) : 0);
    Put32(out, static_cast<std::uint32_t>(p.Score));
    Put32(out, static_cast<std::uint32_t>(p.Correct));
    Put32(out, static_cast<std::uint32_t>(p.Wrong));
    Put32(out, p.Color);
  }
  return out;
}

TGameFolder::TGameFolder() {
  // mkdtemp replaces the six X in place, so it needs a string it can write to, and the result is
  // the folder's real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "numbrina-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  Dir = pattern;
  std::string songs;
  // The order of SongFiles is the order of the lines, which is how the list gives each sound its
  // place.
  for (const char* name : SongFiles) songs += std::string(name) + "\r\n";
  Write("SongList.txt", songs);
  // The effect lines are never played; the music lines are short tones.
  for (const char* name : SongFiles) Write(name, ToneWav(0.3));
  WriteJpeg(Dir / "BedRoom.jpg", 400, 300, BedRoomColor);
  WriteJpeg(Dir / "Logo.jpg", 297, 121, LogoColor);
  // Two bundles whose names differ only in case, so a test can damage one and leave the other
  // whole.
  WriteKidBundle(15);
  WriteKidBundle(15, "Kid.VKT");
  WriteGameWindowData();
}

void TGameFolder::WriteGameWindowData() const {
  for (int i = 0; i < 5; ++i) {
    // The shades are 60, 100, 140, 180 and 220, so green stays at 200 while red rises and blue
    // falls from 195 to 35. Each panorama picture can be told by its colour.
    const std::uint8_t shade = static_cast<std::uint8_t>(60 + 40 * i);
    TPixelImage picture(PanoramaWidth, PanoramaHeight, ColorToPixel(RGB(shade, 200, static_cast<std::uint8_t>(255 - shade))));
    for (int y = 0; y < PanoramaHeight; ++y)
      for (int x = 0; x < 16; ++x) picture.At(x, y) = ColorToPixel(RGB(40, 40, 40));
    WriteJpegImage(Dir / PanoramaFiles[i], picture);
  }
  std::string sentences;
  for (const char* sentence : DoorSentences) sentences += std::string(sentence) + "\r\n";
  Write("kata2.txt", sentences);

  // Paired by index with QuizPictureFiles, so both lists need the same length and order.
  const TColor quizColors[] = {RGB(90, 160, 90), RGB(200, 150, 90), RGB(230, 150, 190), RGB(120, 170, 220),
                               RGB(235, 235, 210)};
  for (int i = 0; i < 5; ++i) WriteJpeg(Dir / QuizPictureFiles[i], 400, 300, quizColors[i]);
  // The menu picture: a light panel on black, its transparent colour.
  TPixelImage select(SelectWidth, SelectHeight, 0);
  // A margin of 10 pixels stays black: the panel covers x 10 to 189 and y 10 to 89.
  for (int y = 10; y < SelectHeight - 10; ++y)
    for (int x = 10; x < SelectWidth - 10; ++x) select.At(x, y) = ColorToPixel(RGB(250, 220, 120));
  TMemoryStream selectBmp;
  WriteBmp24(selectBmp, select);
  Write("Select.bmp", selectBmp.Data());

  // The rewards go into one stream, each BMP directly after the one before. Their green values are
  // 80, 140 and 200.
  TMemoryStream rewards;
  for (int i = 0; i < RewardCount; ++i) {
    TPixelImage reward(RewardWidth, RewardHeight, ColorToPixel(RGB(250, static_cast<std::uint8_t>(80 + 60 * i), 40)));
    WriteBmp24(rewards, reward);
  }
  Write("Reward.VKT", rewards.Data());
}

TGameFolder::~TGameFolder() {
  std::error_code ignored;
  // The folder of a failed test is kept, so its files can be looked at. The error code keeps
  // remove_all from throwing out of the destructor.
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(Dir, ignored);
}

void TGameFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  // The temporary stream closes at the end of the statement, so the file is complete when the
  // driver starts. An existing file is replaced.
  std::ofstream(Dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TGameFolder::Write(const std::string& name, const std::string& text) const {
  std::ofstream(Dir / name, std::ios::binary) << text;
}

std::vector<std::uint8_t> TGameFolder::Read(const std::string& name) const {
  const std::string text = ReadText(Dir / name);
  return {text.begin(), text.end()};
}

bool TGameFolder::Exists(const std::string& name) const { return std::filesystem::exists(Dir / name); }

void TGameFolder::Remove(const std::string& name) const { std::filesystem::remove(Dir / name); }

void TGameFolder::WriteKidBundle(int count, const std::string& name) const {
  TMemoryStream bundle;
  for (int i = 0; i < count; ++i) {
    // A coloured child-sized block on black, different for every frame.
    TPixelImage picture(60, 75, 0);
    // The block is 40 x 60 pixels. Red grows by 15 a frame, from 20 to 230 for the usual 15
    // frames, and would pass 255 from the seventeenth on.
    for (int y = 10; y < 70; ++y)
      for (int x = 10; x < 50; ++x) picture.At(x, y) = ColorToPixel(RGB(static_cast<std::uint8_t>(20 + 15 * i), 120, 60));
    WriteBmp24(bundle, picture);
  }
  Write(name, bundle.Data());
}

std::vector<std::uint8_t> ToneWav(double seconds) {
  const std::uint32_t rate = 22050;
  // One second gives 22050 samples, which are 44100 bytes of sound.
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::uint8_t> out;
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  // This size leaves out the first eight bytes of the file: 36 more header bytes and two bytes for
  // each sample.
  put(36 + samples * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);         // PCM
  put(1, 2);         // mono
  put(rate, 4);
  put(rate * 2, 4);  // bytes a second
  put(2, 2);         // bytes a frame
  put(16, 2);        // bits a sample
  tag("data");
  put(samples * 2, 4);
  // A sine of height 3000, well below the 16-bit limit of 32767. The step of 0.06 radians a sample
  // is about 210 Hz. The cast to unsigned keeps the bits of negative samples.
  for (std::uint32_t i = 0; i < samples; ++i)
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.06))), 2);
  return out;
}

TPixelImage LoadShot(const std::filesystem::path& file) { return LoadPng(file.string()); }

}  // namespace e2e
