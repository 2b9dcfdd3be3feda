// Quiz mode through the scripted driver: the intro, the layout menu, typing
// and judging answers, the result screens and leaving the quiz. The clock is
// fixed, so every reseed gives the same numbers and a question read from one
// run is asked again by the same script in the next.
#include <gtest/gtest.h>

#include "E2eSupport.h"

using e2e::TGameFolder;

namespace {

// Opens the quiz of door 2, range 1000: 75 steps right reach offset 350 of
// picture 1.
const std::string IntoQuiz = "clock 43200000\ntype budi\nkey Enter\nkey Enter\nkey Right 75\nkey Enter\n";
// The intro's 191 frames, the line layout, and a frame of its screen.
const std::string ToLineQuestion = IntoQuiz + "frames 191\nkey 1\nframes 1\n";
// Every answer of range 1000 is below 1000: this one is always wrong.
const std::string WrongAnswer = "key 9\nkey 9\nkey 9\nkey 9\nkey Enter\n";

// Gives one key line for each digit, so 56 becomes key 5 and key 6. Enter is left to the caller,
// which can then look at the typed answer before it is judged.
std::string Typed(std::int64_t number) {
  std::string script;
  for (char digit : std::to_string(number)) script += std::string("key ") + digit + "\n";
  return script;
}

// Quiz and Player return references into the state they are given, so that state must outlive
// them.
const TJsonValue& Quiz(const TJsonValue& state) { return state["game"]["Quiz"]; }
const TJsonValue& Player(const TJsonValue& state) { return state["roster"]["players"][0]; }
std::string Music(const TJsonValue& state) { return state["music"]["FileName"].AsString(); }

// The answer to the first question of the line layout, read from a run of the
// same script up to that point.
std::int64_t FirstExpected() {
  // Runs in a folder of its own, so the record and roster of the calling test stay untouched. The
  // caller must repeat exactly this script before it types the answer, since another command in
  // between could change which question is drawn.
  TGameFolder folder;
  const auto run = folder.Run(ToLineQuestion + "state\n");
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  const auto& quiz = Quiz(run.States.at(0));
  EXPECT_EQ(quiz["State"].AsInt(), 2);
  EXPECT_EQ(quiz["Asked"].AsInt(), 1);
  return quiz["Expected"].AsInt();
}

// Compares red, green and blue apart, each within 6, and ignores the top byte. A red of 230 thus
// accepts 224 to 236. The colour is converted first because a TColor has red in its low byte and a
// pixel has it above green and blue. The casts to int keep a negative difference from wrapping
// round.
bool Near(std::uint32_t pixel, TColor color) {
  const std::uint32_t expected = ColorToPixel(color);
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 6)
      return false;
  return true;
}

// The background of range 1000 and the question screens' frame.
const TColor GirlColor = RGB(230, 150, 190);
const TColor FrameColor = RGB(235, 235, 210);

}  // namespace

// The quiz states seen here are 0 for the intro, 1 for the menu and 3 for the column question;
// mode 1 is the quiz and 0 is walking. Esc, 1 and Enter during the intro change nothing, and the
// question is already counted when the menu opens. Leaving by Esc keeps the quiz's state at 1, and
// entering again starts the count at 1 once more.
TEST(QuizMode, TheIntroTakesNoKeysAndRuns191FramesThenTheMenuOffersTheTwoLayouts) {
  TGameFolder folder;
  const auto run = folder.Run(IntoQuiz +
                              "frames 190\nkey Esc\nkey 1\nkey Enter\nstate\n"
                              "frames 1\nstate\n"
                              "key 3\nkey Num1\nkey Right\nstate\n"
                              "key Esc\nstate\n"          // the menu's Esc: back to walk mode
                              "key Up\nframes 191\nkey 2\nframes 1\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  ASSERT_EQ(run.States.size(), 5u);
  const struct {
    int mode, state, asked;
  } expected[] = {{1, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 1, 1}, {1, 3, 1}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(run.States[i]["game"]["Mode"].AsInt(), expected[i].mode);
    EXPECT_EQ(Quiz(run.States[i])["State"].AsInt(), expected[i].state);
    EXPECT_EQ(Quiz(run.States[i])["Asked"].AsInt(), expected[i].asked);
  }
  // The value grows by one a frame from 10, so 190 frames give 200, half the window's width of
  // 400.
  EXPECT_EQ(Quiz(run.States[0])["AnimValue"].AsInt(), 200) << "the intro's last frame is still to come";
  EXPECT_EQ(run.States[3]["game"]["Scroller"]["Offset"].AsInt(), 350) << "the child is where it was";
  EXPECT_EQ(Quiz(run.States[4])["ResumeState"].AsInt(), 3);
  EXPECT_EQ(Quiz(run.States[4])["Range"].AsInt(), 1000);
}

// The four stops follow one answer: keys of the number pad, Space and Up leave it empty; five
// digits leave 1234; one Backspace gives 123. Three more Backspaces empty it, a fourth finds
// nothing to remove, and Enter on the empty answer is not judged, so the state stays 2 and no
// wrong answer is counted.
TEST(QuizMode, AnswerEntryTakesMainRowDigitsUpToFourAndBackspaceAndEnterOnlyWithDigits) {
  TGameFolder folder;
  const auto run = folder.Run(ToLineQuestion +
                              "key Num5\nkey Space\nkey Up\nstate\n"
                              "key 1\nkey 2\nkey 3\nkey 4\nkey 5\nstate\n"
                              "key Backspace\nstate\n"
                              "key Backspace 3\nkey Backspace\nkey Enter\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  const char* answers[] = {"", "1234", "123", ""};
  ASSERT_EQ(run.States.size(), std::size(answers));
  for (std::size_t i = 0; i < std::size(answers); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Quiz(run.States[i])["Answer"].AsString(), answers[i]);
    EXPECT_EQ(Quiz(run.States[i])["State"].AsInt(), 2);
    EXPECT_EQ(Player(run.States[i])["Wrong"].AsInt(), 0);
  }
}

TEST(QuizMode, ARightAnswerScoresByRangeAndAnyKeyButEscMovesOnToTheNextQuestion) {
  // The answer comes from a separate run, because a script for Run is fixed before it starts and
  // cannot read its own question.
  const std::int64_t expected = FirstExpected();
  TGameFolder folder;
  // The first state is taken before Enter, the second right after it with no frame drawn in
  // between. That is why the reward still has its full extra size, which is its own width and
  // height on top of its normal measure.
  const auto run = folder.Run(ToLineQuestion + Typed(expected) + "state\nkey Enter\nstate\nframes 3\n" +
                              "keydown Shift\nkeyup Shift\nframes 1\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  ASSERT_EQ(run.States.size(), 3u);
  EXPECT_EQ(Quiz(run.States[0])["Answer"].AsString(), std::to_string(expected));

  const auto& right = run.States[1];
  EXPECT_EQ(Quiz(right)["State"].AsInt(), 4);
  EXPECT_EQ(Quiz(right)["RightAnswers"].AsInt(), 1);
  EXPECT_EQ(Quiz(right)["Message"].AsString(), "BENAR");
  EXPECT_EQ(Quiz(right)["RewardExtraW"].AsInt(), e2e::RewardWidth) << "the reward starts at twice its size";
  EXPECT_EQ(Quiz(right)["RewardExtraH"].AsInt(), e2e::RewardHeight);
  // Which reward appears is drawn by chance, so the test checks just the upper bound.
  EXPECT_LT(Quiz(right)["RewardIndex"].AsInt(), e2e::RewardCount);
  EXPECT_EQ(Player(right)["Score"].AsInt(), 3) << "range 1000 scores RangeIndex 2 + 1";
  EXPECT_EQ(Player(right)["Correct"].AsInt(), 1);
  EXPECT_EQ(Player(right)["Wrong"].AsInt(), 0);
  EXPECT_EQ(Music(right), "right.wav");

  const auto& next = run.States[2];
  EXPECT_EQ(Quiz(next)["State"].AsInt(), 2) << "Shift alone leaves the result screen";
  EXPECT_EQ(Quiz(next)["Asked"].AsInt(), 2);
  EXPECT_EQ(Quiz(next)["Answer"].AsString(), "");
  EXPECT_EQ(Music(next), "") << "the result music stops";
  EXPECT_EQ(Player(next)["Score"].AsInt(), 3);
}

// Enter on 9999 leads to state 5, the wrong answer's screen. Leaving returns to walk mode at the
// same door, with LastPlace still 2. The step to 360 therefore does not count as reaching a new
// place, and the result's music stays the current one.
TEST(QuizMode, AWrongAnswerCountsAndEscLeavesTheQuizWithoutRestartingThePlacesMusic) {
  TGameFolder folder;
  const auto run = folder.Run(ToLineQuestion + WrongAnswer + "state\nkey Esc\nstate\nframes 1\nkey Right\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  ASSERT_EQ(run.States.size(), 3u);

  const auto& wrong = run.States[0];
  EXPECT_EQ(Quiz(wrong)["State"].AsInt(), 5);
  EXPECT_EQ(Quiz(wrong)["AnimValue"].AsInt(), 0x0000FF) << "SALAH starts red";
  EXPECT_EQ(Player(wrong)["Wrong"].AsInt(), 1);
  EXPECT_EQ(Player(wrong)["Score"].AsInt(), 0);
  EXPECT_EQ(Player(wrong)["Correct"].AsInt(), 0);
  EXPECT_EQ(Music(wrong), "wrong.wav");

  const auto& left = run.States[1];
  EXPECT_EQ(left["game"]["Mode"].AsInt(), 0);
  EXPECT_EQ(Quiz(left)["State"].AsInt(), 5) << "the quiz keeps its state";
  // 255 stands here while no sentence is shown; the first step afterwards sets it to 2, the door's
  // own sentence.
  EXPECT_EQ(left["game"]["Speech"]["SentenceIndex"].AsInt(), 255);
  EXPECT_EQ(left["game"]["LastPlace"].AsInt(), 2);

  const auto& stepped = run.States[2];
  EXPECT_EQ(stepped["game"]["Scroller"]["Offset"].AsInt(), 360);
  EXPECT_EQ(stepped["game"]["Speech"]["SentenceIndex"].AsInt(), 2) << "the bubble is back";
  EXPECT_EQ(Music(stepped), "wrong.wav") << "the door's music does not start again";
}

// The digit 5 is typed but not entered when the window closes, so nothing is judged and Wrong
// stays 0. Afterwards the game part of the state is null, so its fields can no longer be read.
TEST(QuizMode, TheCloseButtonEndsTheVisitFromQuizMode) {
  TGameFolder folder;
  const auto run = folder.Run(ToLineQuestion + "key 5\nclose GameF\nstate\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  const auto& state = run.States.at(0);
  EXPECT_TRUE(state["windows"]["MainF"]["visible"].AsBool());
  EXPECT_FALSE(state["windows"]["GameF"]["visible"].AsBool());
  EXPECT_FALSE(state["windows"]["WaitF"]["visible"].AsBool());
  EXPECT_TRUE(state["game"].IsNull());
  EXPECT_EQ(Player(state)["Wrong"].AsInt(), 0);
  const auto log = folder.Read("LOG.txt");
  const std::string text(log.begin(), log.end());
  // The closing line has 17 characters and its CR LF two more, which makes 19. A log shorter than
  // that would make substr throw instead of failing the comparison.
  EXPECT_EQ(text.substr(text.size() - 19), "VideoDX [DESTROY]\r\n") << "the showing is freed";
}

// One script visits the screens in turn and the shots are examined afterwards. Each shot follows
// at least one frame, because a key changes the state but the picture changes when the next frame
// is drawn. So 100 and 92 frames make 192: the intro's 191 and one of the menu. The column layout
// needs a second visit, since the layout is chosen in the menu.
TEST(QuizMode, EachScreenDrawsOverTheRangesPictures) {
  const std::int64_t expected = FirstExpected();
  TGameFolder folder;
  const auto shotOf = [&folder](const char* name) { return "shot GameF " + folder.File(name).string() + "\n"; };
  const auto run = folder.Run(IntoQuiz + "frames 100\n" + shotOf("intro.png") + "frames 92\n" + shotOf("menu.png") +
                              "key 1\nframes 40\n" + shotOf("line.png") + Typed(expected) + "key Enter\nframes 1\n" +
                              shotOf("right.png") + "state\nkey Space\nframes 1\n" + WrongAnswer + "frames 1\n" +
                              shotOf("wrong.png") + "key Esc\nkey Enter\nframes 192\nkey 2\nframes 40\n" +
                              shotOf("column.png"));
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  const auto shot = [&folder](const char* name) { return e2e::LoadShot(folder.File(name)); };

  // The intro opens the picture from the centre: 110 pixels each way after 100 frames.
  const TPixelImage intro = shot("intro.png");
  // From the centre (200, 150) the opening reaches x 90 to 310 and y 40 to 260. The points at 91,
  // 41 lie just inside it, and those at x 89 and y 39 just outside, where the screen is still
  // black.
  EXPECT_TRUE(Near(intro.At(200, 150), GirlColor));
  EXPECT_TRUE(Near(intro.At(91, 41), GirlColor));
  EXPECT_EQ(intro.At(89, 150), 0u);
  EXPECT_EQ(intro.At(200, 39), 0u);

  // The menu picture at (50, 80), its black edge see-through.
  const TPixelImage menu = shot("menu.png");
  EXPECT_TRUE(Near(menu.At(20, 250), GirlColor));
  EXPECT_EQ(menu.At(150, 130), ColorToPixel(RGB(250, 220, 120)));
  // Two pixels inside the menu picture's corner the background must show through, while the point
  // at (150, 130) holds the menu's own colour exactly.
  EXPECT_TRUE(Near(menu.At(52, 82), GirlColor));

  const TPixelImage line = shot("line.png");
  EXPECT_TRUE(Near(line.At(380, 280), FrameColor));

  // The reward at twice its size on its first frame, from (20, 160) to (180, 280).
  const TPixelImage right = shot("right.png");
  // The reward is drawn by chance, so its index is read from the state taken after the shot,
  // before a key moves on. The index sets the green part: 80 for reward 0, 140 for reward 1.
  const auto reward = Quiz(run.States.at(0))["RewardIndex"].AsInt();
  const TColor rewardColor = RGB(250, static_cast<std::uint8_t>(80 + 60 * reward), 40);
  // The reward measures 80 by 60, so twice its size covers 160 by 120. The two points lie near
  // opposite corners and would miss a picture drawn smaller.
  EXPECT_EQ(right.At(22, 278), ColorToPixel(rewardColor));
  EXPECT_EQ(right.At(176, 165), ColorToPixel(rewardColor));
  EXPECT_TRUE(Near(right.At(390, 250), GirlColor));

  // "SALAH" in red from (80, 60).
  const TPixelImage wrong = shot("wrong.png");
  int red = 0;
  // Counts pure red exactly, which works on the first frame, before the colour of the word moves
  // on. The shapes of the letters decide the number, so the test asks for a minimum.
  for (int y = 60; y < 130; ++y)
    for (int x = 80; x < 320; ++x) red += wrong.At(x, y) == 0xFF0000u;
  EXPECT_GT(red, 200);
  EXPECT_TRUE(Near(wrong.At(380, 20), GirlColor));

  // The column layout's line under the numbers: 4 pixels of black at y = 185.
  const TPixelImage column = shot("column.png");
  EXPECT_EQ(column.At(200, 185), 0u);
  EXPECT_TRUE(Near(column.At(380, 280), FrameColor));
}
