// The built game folder holds every file the game opens, in the shapes the
// screens draw them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BmpCodec.h"
#include "Classes.h"
#include "FontEngine.h"
#include "Picture.h"
#include "Win1252.h"

namespace fs = std::filesystem;

namespace {

// Both folders are macros that the build has to define as strings.
const fs::path kGame = NUMBRINA_GAME_DIR;
const fs::path kLoginf = NUMBRINA_LOGINF_DIR;

std::string FileBytes(const fs::path& file) {
  // Binary mode keeps CR LF pairs and byte offsets as they are in the file. A file that cannot be
  // opened yields an empty string, which the callers' size and signature checks then meet.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every picture of a bundle, read the way the game reads one: pictures back
// to back until the position reaches the end of the file.
std::vector<TPixelImage> ReadBundle(const fs::path& file) {
  // Relies on ReadBmp leaving the position just behind the picture it read; the next picture is
  // expected to start there.
  TFileStream stream(file.string(), TFileMode::OpenRead);
  std::vector<TPixelImage> pictures;
  while (stream.Position() != stream.Size()) pictures.push_back(ReadBmp(stream));
  return pictures;
}

// Byte offsets of the pictures in a bundle of 24-bit BMPs with 40-byte headers.
void ExpectPlain24BitPictures(const fs::path& file) {
  const std::string bytes = FileBytes(file);
  std::size_t at = 0;
  // 54 bytes are the 14-byte file header and the 40-byte info header. The loop goes on only while
  // a whole header is left, so the reads below stay inside the string.
  while (at + 54 <= bytes.size()) {
    auto u32 = [&](std::size_t i) {
      // Numbers in a BMP are stored with the lowest byte first. Each char is made unsigned before
      // it is widened, since a negative char would fill the upper bits with ones.
      return std::uint32_t(std::uint8_t(bytes[i])) | std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 |
             std::uint32_t(std::uint8_t(bytes[i + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[i + 3])) << 24;
    };
    EXPECT_EQ(bytes.substr(at, 2), "BM") << file << " at " << at;
    EXPECT_EQ(u32(at + 14), 40u) << file << " at " << at;
    EXPECT_EQ(std::uint8_t(bytes[at + 28]), 24) << file << " at " << at;
    const std::uint32_t width = u32(at + 18), height = u32(at + 22);
    // Pixel rows are padded to a multiple of 4 bytes: a width of 90 needs 270 bytes and takes 272,
    // a width of 60 takes exactly 180. A walking frame of 60 x 75 therefore covers 54 + 180 x 75 =
    // 13,554 bytes.
    at += 54 + ((width * 3 + 3) & ~3u) * height;
  }
  // A cut last picture makes the position overshoot the end, and stray bytes behind it leave the
  // position short. An empty file passes, which is why the callers also check the number of
  // pictures.
  EXPECT_EQ(at, bytes.size()) << file;
}

// The top byte is not part of the colour and is ignored.
bool IsBlack(std::uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; }

void ExpectBlackCorners(const TPixelImage& image, const std::string& what) {
  EXPECT_TRUE(IsBlack(image.At(0, 0)) && IsBlack(image.At(image.Width - 1, 0)) &&
              IsBlack(image.At(0, image.Height - 1)) && IsBlack(image.At(image.Width - 1, image.Height - 1)))
      << what << ": the transparent black must surround the picture";
}

// Pure black is the transparent colour: inside a drawing it may only show
// where the drawing has a real gap. A pinhole of black enclosed by the drawing
// (an eye, a dark line drawn in pure black) would show the background through
// it, so every enclosed black area must be larger than a pinhole.
void ExpectNoPinholes(const TPixelImage& image, const std::string& what) {
  // One mark per pixel, row by row, shared by all the areas, so that each black area is walked
  // only once.
  std::vector<int> seen(image.Pixels.size(), 0);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      if (!IsBlack(image.At(x, y)) || seen[y * image.Width + x]) continue;
      // A flood fill with its own stack, because recursion could go very deep in a large black
      // background. Pixels are marked when they are pushed, not when they are popped, so none is
      // pushed twice and area counts each of them once.
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen[y * image.Width + x] = 1;
      int area = 0;
      bool touchesEdge = false;
      while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        ++area;
        // An area that reaches the border is the surrounding background and may have any size.
        touchesEdge |= px == 0 || py == 0 || px == image.Width - 1 || py == image.Height - 1;
        // Only the four direct neighbours join an area. Black pixels that touch at a corner count
        // as separate areas, so each of them must be large enough by itself.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = px + dx, ny = py + dy;
          if (image.Contains(nx, ny) && IsBlack(image.At(nx, ny)) && !seen[ny * image.Width + nx]) {
            seen[ny * image.Width + nx] = 1;
            todo.push_back({nx, ny});
          }
        }
      }
      // An enclosed area of 11 pixels fails and one of 12 passes. The position reported is the
      // area's first pixel in reading order.
      EXPECT_TRUE(touchesEdge || area >= 12)
          << what << ": a pinhole of " << area << " transparent pixels at " << x << ", " << y;
    }
}

// Lowest row holding a pixel of the drawing.
int LowestDrawnRow(const TPixelImage& image) {
  for (int y = image.Height - 1; y >= 0; --y)
    for (int x = 0; x < image.Width; ++x)
      if (!IsBlack(image.At(x, y))) return y;
  // A picture that is entirely black has no such row; -1 then fails the callers' lower bound.
  return -1;
}

}  // namespace

TEST(GameData, EveryFileTheGameOpensIsThere) {
  // Kid.VKT and kid.vkt are both listed because they are two different files where the file system
  // distinguishes case.
  for (const char* name :
       {"02rumah1.jpg", "03rumah2.jpg", "04rumah3.jpg", "00taman1.jpg", "01taman2.jpg", "BedRoom.jpg",
        "Logo.jpg", "Frog.jpg", "Cat.jpg", "Girl.jpg", "caravan.jpg", "Frame.jpg", "Select.bmp",
        "Kid.VKT", "kid.vkt", "Reward.VKT", "kata2.txt", "SongList.txt"})
    EXPECT_TRUE(fs::is_regular_file(kGame / name)) << name;
}

TEST(GameData, PicturesHaveTheSizesTheScreensShowThem) {
  struct Case {
    const char* Name;
    int Width, Height;
  };
  // TPicScroll::AddPicture takes the size of the picture just added as the size of them all, so
  // the pictures of the panorama have to agree.
  for (const Case& c : {Case{"02rumah1.jpg", 400, 300}, {"03rumah2.jpg", 400, 300}, {"04rumah3.jpg", 400, 300},
                        {"00taman1.jpg", 400, 300}, {"01taman2.jpg", 400, 300}, {"BedRoom.jpg", 400, 300},
                        {"Frog.jpg", 400, 300}, {"Cat.jpg", 400, 300}, {"Girl.jpg", 400, 300},
                        {"caravan.jpg", 400, 300}, {"Frame.jpg", 400, 300}, {"Logo.jpg", 297, 121}}) {
    TPicture picture;
    picture.LoadFromFile((kGame / c.Name).string());
    EXPECT_EQ(picture.Width(), c.Width) << c.Name;
    EXPECT_EQ(picture.Height(), c.Height) << c.Name;
  }
}

TEST(GameData, LayoutMenuIsAKeyedPictureThatFitsUnderTheMenuTitle) {
  ExpectPlain24BitPictures(kGame / "Select.bmp");
  const auto pictures = ReadBundle(kGame / "Select.bmp");
  // Stops the test here if the count is wrong, as the next line takes the first picture.
  ASSERT_EQ(pictures.size(), 1u);
  const TPixelImage& menu = pictures[0];
  // Drawn at (50, 80) on the 400 x 300 quiz screen.
  EXPECT_LE(menu.Width, 340);
  // At these limits the menu reaches x = 50 + 340 = 390 and y = 80 + 200 = 280, both within the
  // screen.
  EXPECT_LE(menu.Height, 200);
  ExpectBlackCorners(menu, "Select.bmp");
  ExpectNoPinholes(menu, "Select.bmp");
}

TEST(GameData, ChildBundleHoldsTheFifteenWalkingFrames) {
  ExpectPlain24BitPictures(kGame / "Kid.VKT");
  const auto frames = ReadBundle(kGame / "Kid.VKT");
  // Asserted because frames 1 and 8 are indexed after the loop.
  ASSERT_EQ(frames.size(), 15u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::string what = "Kid.VKT frame " + std::to_string(i);
    EXPECT_EQ(frames[i].Width, 60) << what;
    EXPECT_EQ(frames[i].Height, 75) << what;
    ExpectBlackCorners(frames[i], what);
    ExpectNoPinholes(frames[i], what);
    // Drawn at y = 225, the soles rest just above the view's bottom edge (300).
    const int sole = LowestDrawnRow(frames[i]);
    // Rows 69 to 74 of the frame land on rows 294 to 299 of the view, 299 being its last.
    EXPECT_GE(sole, 69) << what;
    EXPECT_LE(sole, 74) << what;
  }
  // Facing right and facing left are different pictures.
  EXPECT_NE(frames[1].Pixels, frames[8].Pixels);
}

TEST(GameData, LowerCaseChildBundleNameOpensTheSameBytes) {
  // Two missing files would compare equal as empty strings; that both exist is checked by the test
  // of the file names.
  EXPECT_EQ(FileBytes(kGame / "kid.vkt"), FileBytes(kGame / "Kid.VKT"));
}

TEST(GameData, RewardBundleHoldsEnoughPicturesThatFitTheRightAnswerScreen) {
  ExpectPlain24BitPictures(kGame / "Reward.VKT");
  const auto rewards = ReadBundle(kGame / "Reward.VKT");
  EXPECT_GE(rewards.size(), 8u);
  EXPECT_LE(rewards.size(), 256u);  // the reward's index has 8 bits
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const std::string what = "Reward.VKT picture " + std::to_string(i);
    // First drawn at twice its size, standing on (20, 280).
    EXPECT_LE(rewards[i].Width, 190) << what;
    EXPECT_LE(rewards[i].Height, 140) << what;
    ExpectBlackCorners(rewards[i], what);
    ExpectNoPinholes(rewards[i], what);
  }
}

TEST(GameData, SongListNamesElevenFilesThatArePresent) {
  const std::string raw = FileBytes(kGame / "SongList.txt");
  for (std::size_t i = 0; i < raw.size(); ++i)
    if (raw[i] == '\n') {
      // The test for i > 0 comes first because a line feed as the very first byte has nothing
      // before it.
      EXPECT_TRUE(i > 0 && raw[i - 1] == '\r') << "SongList.txt lines end with CR LF";
    }
  TStringList songs;
  songs.LoadFromFile((kGame / "SongList.txt").string());
  ASSERT_EQ(songs.Count(), 11);
  for (int line = 0; line < songs.Count(); ++line) {
    const std::string& name = songs.Strings(line);
    // A name without a file gives an empty string here, which fails the size checks below, so
    // presence is covered as well.
    const std::string bytes = FileBytes(kGame / name);
    const bool effect = line >= 7;
    if (effect) {
      // "WAVE" stands at byte 8, behind "RIFF" and a 4-byte length. A plain WAV header takes 44
      // bytes, so a larger file has room for samples.
      EXPECT_TRUE(bytes.size() > 44 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE")
          << "line " << line << ": " << name << " should be a WAV file";
    } else {
      EXPECT_TRUE(bytes.size() > 4 && bytes.substr(0, 4) == "OggS")
          << "line " << line << ": " << name << " should be an Ogg file";
    }
  }
}

TEST(GameData, SentencesInviteInAtEachDoorAndFitTheBubble) {
  const std::string raw = FileBytes(kGame / "kata2.txt");
  for (std::size_t i = 0; i < raw.size(); ++i)
    if (raw[i] == '\n') {
      EXPECT_TRUE(i > 0 && raw[i - 1] == '\r') << "kata2.txt lines end with CR LF";
    }
  TStringList sentences;
  sentences.LoadFromFile((kGame / "kata2.txt").string());
  // TSpeak::Say uses the door's number as the line number, so there must be one line per door.
  ASSERT_EQ(sentences.Count(), 4);

  // Must be the font that TSpeak::Paint sets, or the measurements below say nothing about the real
  // bubble.
  const TFontRequest bubbleFont{"Arial Black", 12, true, false};
  const int lineHeight = FontLineHeight(bubbleFont);
  // The same numbers as PlaceRanges in the game, in door order.
  const char* ranges[] = {"10", "100", "1000", "10000"};
  for (int door = 0; door < 4; ++door) {
    const std::string& sentence = sentences.Strings(door);
    SCOPED_TRACE(sentence);
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= sentence.size();) {
      // min turns "not found" into the end of the sentence, so the last word is taken too and
      // start then passes the size, which ends the loop. A double space or a space at the end
      // yields an empty word, which the next check reports.
      const std::size_t space = std::min(sentence.find(' ', start), sentence.size());
      words.push_back(sentence.substr(start, space - start));
      start = space + 1;
    }
    EXPECT_TRUE(std::none_of(words.begin(), words.end(), [](const std::string& w) { return w.empty(); }))
        << "words are separated by single spaces";
    EXPECT_GE(words.size(), 6u);
    EXPECT_LE(words.size(), 10u);
    const std::string range = ranges[door];
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const std::string& w) {
      // Only the leading digits are compared, so "10," or "10!" counts as 10 while "100" does not.
      // A word without leading digits gives an empty string and does not match.
      return w.substr(0, w.find_first_not_of("0123456789")) == range;
    })) << "names its numbers' range, below " << range;

    // The bubble's lines, broken the way the bubble breaks them: while a space
    // is left, a new line takes up to three words with their spaces; what
    // remains then ends the last line.
    std::vector<std::string> lines;
    std::string rest = sentence;
    // Repeats the breaking done by TSpeak::Say and has to change together with it.
    while (rest.find(' ') != std::string::npos) {
      lines.emplace_back();
      for (int i = 0; i < 3; ++i) {
        const std::size_t space = rest.find(' ');
        if (space == std::string::npos) break;
        lines.back() += rest.substr(0, space + 1);
        rest.erase(0, space + 1);
      }
    }
    if (lines.empty()) lines.emplace_back();
    // The last word has no space behind it and joins the last line. Ten words have nine spaces,
    // which fill three lines of three words, and the tenth word makes the third line four words
    // long.
    lines.back() += rest;
    int widest = 0;
    // The sentences are Windows-1252 bytes and are converted to UTF-8 before they are measured.
    for (const std::string& line : lines) widest = std::max(widest, FontTextWidth(bubbleFont, Win1252ToUtf8(line)));
    // These are the edges of the rectangle drawn by TSpeak::Paint. A widest line of 360 pixels
    // gives 0 and 400, exactly the view's width.
    EXPECT_GE(180 - widest / 2, 0) << "the bubble stays inside the 400-pixel view";
    EXPECT_LE(220 + widest / 2, 400) << "the bubble stays inside the 400-pixel view";
    // The bubble is one line height taller than its lines, and the child is drawn from y = 225.
    // With three lines a height of 31 ends at 224 and fits, while 32 ends at 228 and does not.
    EXPECT_LE(100 + int(lines.size() + 1) * lineHeight, 225) << "the bubble stays above the child";
  }
}

TEST(GameData, NameEntryPicturesHaveTheSizesOfTheirControls) {
  struct Case {
    const char* Name;
    int Width, Height;
  };
  for (const Case& c : {Case{"Child.bmp", 90, 108}, {"Bubble.bmp", 221, 70}, {"DevLogo.bmp", 200, 52}}) {
    const auto pictures = ReadBundle(kLoginf / c.Name);
    // These files are read as bundles too, so the count also shows that no second picture follows
    // the first.
    ASSERT_EQ(pictures.size(), 1u) << c.Name;
    EXPECT_EQ(pictures[0].Width, c.Width) << c.Name;
    EXPECT_EQ(pictures[0].Height, c.Height) << c.Name;
  }
}
