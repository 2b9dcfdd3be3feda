// A perfect run in the quiz, played through the driver on pipes: each answer
// is read from the program's state before it is typed. Ten right answers from
// the start of a visit earn "HEBAT" and four fireworks; after a wrong answer
// the visit earns no more of them, whatever follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "E2eSupport.h"

using e2e::TDriverSession;
using e2e::TGameFolder;

namespace {

// Opens the quiz of door 2 (range 1000), waits out the intro's 191 frames and
// chooses the column layout. The clock is fixed, so every run asks the same.
const std::string IntoColumnQuiz =
    "clock 43200000\ntype budi\nkey Enter\nkey Enter\nkey Right 75\nkey Enter\nframes 191\nkey 2\nframes 1\n";

const TJsonValue& Quiz(const TJsonValue& state) { return state["game"]["Quiz"]; }
const TJsonValue& Player(const TJsonValue& state) { return state["roster"]["players"][0]; }

std::vector<std::int64_t> Fireworks(const TJsonValue& state) {
  std::vector<std::int64_t> particles;
  const TJsonValue& slots = Quiz(state)["Fireworks"];
  for (std::size_t i = 0; i < slots.Size(); ++i) particles.push_back(slots[i].AsInt());
  return particles;
}

std::string Typed(std::int64_t number) {
  std::string script;
  for (char digit : std::to_string(number)) script += std::string("key ") + digit + "\n";
  return script + "key Enter\n";
}

// Types the answer of the question on screen; the state of the result screen.
TJsonValue AnswerRight(TDriverSession& driver) {
  const TJsonValue question = driver.State();
  EXPECT_EQ(Quiz(question)["State"].AsInt(), 3);
  driver.Send(Typed(Quiz(question)["Expected"].AsInt()));
  TJsonValue result = driver.State();
  EXPECT_EQ(Quiz(result)["State"].AsInt(), 4);
  EXPECT_EQ(Quiz(result)["RightAnswers"].AsInt(), Quiz(question)["RightAnswers"].AsInt() + 1);
  EXPECT_EQ(Player(result)["Score"].AsInt() - Player(question)["Score"].AsInt(),
            Quiz(question)["RangeIndex"].AsInt() + 1);
  return result;
}

// Any key but Esc leaves a result screen for a new question.
const std::string NextQuestion = "key Space\nframes 1\n";

const std::uint32_t Red = 0xFF0000, Aqua = 0x00FFFF, Lime = 0x00FF00, Yellow = 0xFFFF00, White = 0xFFFFFF;

// Pixels of the rows top..bottom-1 that have one of the colours.
int CountPixels(const TPixelImage& image, int top, int bottom, std::initializer_list<std::uint32_t> colors) {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < image.Width; ++x)
      count += std::find(colors.begin(), colors.end(), image.At(x, y)) != colors.end();
  return count;
}

}  // namespace

TEST(PerfectRun, TenRightAnswersEarnHebatWithFireworksAndAWrongAnswerEndsThatForTheVisit) {
  TGameFolder folder;
  TDriverSession driver(folder);
  driver.Send(IntoColumnQuiz);

  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE(i);
    const TJsonValue result = AnswerRight(driver);
    EXPECT_EQ(Quiz(result)["Message"].AsString(), "BENAR");
    EXPECT_EQ(Fireworks(result), std::vector<std::int64_t>(4, 0));
    driver.Send(NextQuestion);
  }

  const TJsonValue hebat = AnswerRight(driver);
  EXPECT_EQ(Quiz(hebat)["Asked"].AsInt(), 10);
  EXPECT_EQ(Quiz(hebat)["Message"].AsString(), "HEBAT");
  EXPECT_EQ(Quiz(hebat)["MessageStyle"].AsInt(), 1) << "HEBAT grows from y 100 down";
  EXPECT_EQ(Fireworks(hebat), std::vector<std::int64_t>(4, 300)) << "four new bursts";
  EXPECT_EQ(Player(hebat)["Score"].AsInt(), 30);
  EXPECT_EQ(Player(hebat)["Correct"].AsInt(), 10);

  // Above the growing message only the background and the bursts are drawn.
  driver.Send("frames 5\nshot GameF " + folder.File("hebat.png").string());
  const TJsonValue burning = driver.State();
  for (std::int64_t particles : Fireworks(burning)) EXPECT_GT(particles, 0);
  const TPixelImage hebatShot = e2e::LoadShot(folder.File("hebat.png"));
  std::filesystem::copy_file(folder.File("hebat.png"), "/tmp/hebat.png",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_GT(CountPixels(hebatShot, 0, 100, {Red, Aqua, Lime, Yellow, White}), 20);

  // A wrong answer at question 11, then ten right ones: 21 asked, 20 right.
  driver.Send(NextQuestion + "key 9\nkey 9\nkey 9\nkey 9\nkey Enter\n");
  const TJsonValue wrong = driver.State();
  EXPECT_EQ(Quiz(wrong)["State"].AsInt(), 5);
  EXPECT_EQ(Player(wrong)["Wrong"].AsInt(), 1);
  driver.Send(NextQuestion);
  TJsonValue last;
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    last = AnswerRight(driver);
    EXPECT_EQ(Quiz(last)["Message"].AsString(), "BENAR");
    if (i < 10) driver.Send(NextQuestion);
  }
  EXPECT_EQ(Quiz(last)["Asked"].AsInt(), 21);
  EXPECT_EQ(Quiz(last)["RightAnswers"].AsInt(), 20);
  EXPECT_EQ(Player(last)["Score"].AsInt(), 60);

  // The bursts left behind stay in their slots, neither renewed nor painted.
  EXPECT_EQ(Fireworks(last), Fireworks(burning));
  driver.Send("frames 5\nshot GameF " + folder.File("benar.png").string());
  EXPECT_EQ(Fireworks(driver.State()), Fireworks(burning));
  const TPixelImage benarShot = e2e::LoadShot(folder.File("benar.png"));
  EXPECT_EQ(CountPixels(benarShot, 0, benarShot.Height, {Red, Aqua, Lime, Yellow}), 0);

  EXPECT_EQ(driver.Finish(), 0) << driver.Errors();
  EXPECT_TRUE(driver.Boxes().empty());
}
