// The quiz object: building and freeing its pictures, the state machine, and
// the judging and scoring of answers.
#include "DDrawDisplay.h"
#include "GeneratorModel.h"
#include "QuizTestSupport.h"
#include "UFireWork.h"

using namespace quiztest;

namespace {

// Lines of the log that free surfaces, in order.
std::vector<std::string> DestroyLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.ends_with("[DESTROY]") && line.starts_with("Surface ")) out.push_back(line);
  return out;
}

// Gives a line in the form DestroyLines lets through, starting with "Surface " and ending with
// "[DESTROY]", so that the expected and the logged lines compare as plain text.
std::string DestroyLine(const std::string& name) { return "Surface \"" + name + "\" [DESTROY]"; }

TEST_F(QuizTest, BuildsItsPicturesAndFreesThemInOrder) {
  Build({RewardPicture(100, 60), RewardPicture(30, 20)});
  // 43200000 is 12 x 3600 x 1000, noon in milliseconds. The seed still having this value also
  // shows that building draws no number after the reseeding, as a draw would have moved it on.
  EXPECT_EQ(RandSeed(), 43200000u) << "reseeded from the clock";
  EXPECT_EQ(Quiz->State, 0u);
  EXPECT_EQ(Quiz->AnimValue, 10);
  EXPECT_EQ(Quiz->AnimTicks, 10);
  EXPECT_EQ(Quiz->Range, 0);
  for (TFireWork* firework : Quiz->Fireworks) EXPECT_EQ(firework, nullptr);

  const char* names[] = {"Frog.jpg", "Cat.jpg", "Girl.jpg", "caravan.jpg"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(Quiz->Backgrounds[i], nullptr);
    EXPECT_EQ(Quiz->Backgrounds[i]->Name, names[i]);
    // Every background takes the first one's size ("Cat.jpg" is 320 x 240).
    EXPECT_EQ(Quiz->Backgrounds[i]->Width, 400) << names[i];
    EXPECT_EQ(Quiz->Backgrounds[i]->Height, 300) << names[i];
  }
  ASSERT_NE(Quiz->SelectPicture, nullptr);
  EXPECT_EQ(Quiz->SelectPicture->Name, "Select.bmp");
  EXPECT_EQ(Quiz->SelectPicture->Width, 120);
  EXPECT_EQ(Quiz->FramePicture->Name, "Frame.jpg");
  ASSERT_EQ(Quiz->Rewards.size(), 2u);
  EXPECT_EQ(Quiz->Rewards[0]->Width, 100);
  EXPECT_EQ(Quiz->Rewards[1]->Height, 20);

  // Put together before Quiz.reset(), because the rewards' names are read from the quiz that is
  // about to go. The order is the frame, the selection picture, the four backgrounds from first to
  // last, then the rewards from first to last.
  const std::vector<std::string> expected = {
      DestroyLine("Frame.jpg"), DestroyLine("Select.bmp"), DestroyLine("Frog.jpg"), DestroyLine("Cat.jpg"),
      DestroyLine("Girl.jpg"), DestroyLine("caravan.jpg"), DestroyLine(Quiz->Rewards[0]->Name),
      DestroyLine(Quiz->Rewards[1]->Name)};
  // The log already holds the lines of the building. Only those from this index on belong to the
  // freeing.
  const std::size_t start = Log->Lines.size();
  Quiz->Answer = "1";
  Quiz->Expected = 1;
  Quiz->Asked = 10;  // the tenth question, nine answered right: fireworks
  Quiz->RightAnswers = 9;
  AnswerRight();
  // The quiz has to be freed while fireworks are still burning. They add no line to the expected
  // list, since they hold particles and no surface of their own.
  ASSERT_NE(Quiz->Fireworks[3], nullptr);
  Quiz.reset();
  EXPECT_EQ(DestroyLines(LinesFrom(start)), expected);
}

// A file that cannot be read stops the building; what was built is freed and
// the error reaches the caller.
TEST_F(QuizTest, AFailedBuildFreesWhatItBuiltAndPassesTheErrorOn) {
  // The surface counts follow the order of building: rewards, backgrounds, selection picture,
  // frame. Without "Girl.jpg" there are 2 rewards and 2 backgrounds, so 4; with a damaged frame
  // there are 2 + 4 + 1 = 7. A change of that order changes these numbers.
  const struct {
    const char* name;
    std::function<void()> damage;
    // Empty where only the throwing of an Exception is checked and not its text.
    std::string message;
    int builtSurfaces;
  } cases[] = {
      {"no reward bundle", [] { std::filesystem::remove("Reward.VKT"); }, "Cannot open file Reward.VKT", 0},
      {"cut after the second reward",
       [] {
         std::vector<std::uint8_t> bytes = BmpBytes(RewardPicture(100, 60));
         const std::vector<std::uint8_t> second = BmpBytes(RewardPicture(30, 20));
         bytes.insert(bytes.end(), second.begin(), second.end());
         // Two whole bitmaps are followed by the first four bytes of a third, so the reading fails
         // only after two rewards have their surfaces.
         bytes.insert(bytes.end(), {'B', 'M', 0, 0});
         WriteFileBytes("Reward.VKT", bytes);
       },
       "Stream read error", 2},
      {"no third background", [] { std::filesystem::remove("Girl.jpg"); }, "Cannot open file Girl.jpg", 4},
      {"damaged frame picture", [] { WriteFileBytes("Frame.jpg", {0xFF, 0xD8, 0xFF, 0x00}); }, "", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written afresh for each case, or a file removed or cut by the case before would make this
    // one fail too early.
    WriteQuizFiles({RewardPicture(100, 60), RewardPicture(30, 20)});
    c.damage();
    const int before = TDDrawDisplay::Instance().LiveSurfaceCount();
    const std::size_t start = Log->Lines.size();
    try {
      // The caller never gets an object it could free, so the freeing must be over by the time the
      // exception arrives here.
      TMathGal quiz(Video.get(), Host);
      ADD_FAILURE() << "built";
    } catch (const Exception& e) {
      if (!c.message.empty()) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
    }
    EXPECT_EQ(TDDrawDisplay::Instance().LiveSurfaceCount(), before) << "every surface freed";
    // The live count alone would also match if nothing had been built. The number of freed
    // surfaces shows that the building got as far as the case intends.
    EXPECT_EQ(static_cast<int>(DestroyLines(LinesFrom(start)).size()), c.builtSurfaces);
  }
}

// A snapshot of the fields SetState may touch, so that one comparison also catches a field changed
// by mistake.
struct TQuizFields {
  std::uint32_t State;
  std::uint16_t First, Second, ShownFirst, ShownSecond;
  std::uint8_t IsDivision;
  std::string Answer;
  std::int32_t Asked, RightAnswers, AnimValue, AnimTicks;
  friend bool operator==(const TQuizFields&, const TQuizFields&) = default;
};

// The values are matched to TQuizFields by position. Several neighbours share a type, so two
// swapped entries would still compile and compare the wrong fields.
TQuizFields FieldsOf(const TMathGal& q) {
  return {q.State, q.FirstOperand, q.SecondOperand, q.ShownFirst, q.ShownSecond, q.IsDivision,
          q.Answer, q.Asked, q.RightAnswers, q.AnimValue, q.AnimTicks};
}

TEST(MathGalStates, SetStateResetsOnlyWhatTheStateNeeds) {
  // No field starts at the value a reset gives it: the numbers are not 0, the answer is not empty
  // and neither animation field is 10. A reset that is left out, or one too many, therefore shows.
  // State 0 clears the question but keeps both counts; states 2 and 3 clear only the typed answer.
  const TQuizFields busy = {4, 12, 7, 11, 6, 1, "84", 5, 3, 9, 2};
  const struct {
    std::uint32_t state;
    TQuizFields after;
  } cases[] = {
      {0, {0, 0, 0, 0, 0, 0, "", 5, 3, 10, 10}},
      {1, {1, 12, 7, 11, 6, 1, "84", 5, 3, 9, 2}},
      {2, {2, 12, 7, 11, 6, 1, "", 5, 3, 9, 2}},
      {3, {3, 12, 7, 11, 6, 1, "", 5, 3, 9, 2}},
      {4, {4, 12, 7, 11, 6, 1, "84", 5, 3, 9, 2}},
      {5, {5, 12, 7, 11, 6, 1, "84", 5, 3, 9, 2}},
  };
  for (const auto& c : cases) {
    // A new quiz for each case, made without video or host: SetState has to work without either.
    TMathGal quiz;
    quiz.State = busy.State;
    quiz.FirstOperand = busy.First;
    quiz.SecondOperand = busy.Second;
    quiz.ShownFirst = busy.ShownFirst;
    quiz.ShownSecond = busy.ShownSecond;
    quiz.IsDivision = busy.IsDivision;
    quiz.Answer = busy.Answer;
    quiz.Asked = busy.Asked;
    quiz.RightAnswers = busy.RightAnswers;
    quiz.AnimValue = busy.AnimValue;
    quiz.AnimTicks = busy.AnimTicks;
    quiz.SetState(c.state);
    EXPECT_EQ(FieldsOf(quiz), c.after) << "state " << c.state;
  }
}

TEST_F(QuizTest, AnAnswerIsScoredByRangeIntoTheCurrentPlayer) {
  Build();
  // A right answer earns 1, 2, 3 or 4 points at the ranges 10, 100, 1000 and 10000. Answers are
  // compared as numbers, so "007" is 7 and "0000" is 0, but a 0 left out inside the number counts:
  // "873" is not 8073.
  const struct {
    std::uint16_t range;
    std::int32_t expected;
    const char* answer;
    std::uint32_t state;
    std::int32_t score, correct, wrong;
    std::vector<std::string> calls;
  } cases[] = {
      {10, 7, "007", 4, 1, 1, 0, {"music song5.ogg", "sound song9.ogg"}},
      {100, 40, "40", 4, 2, 1, 0, {"music song5.ogg", "sound song9.ogg"}},
      {1000, 0, "0000", 4, 3, 1, 0, {"music song5.ogg", "sound song9.ogg"}},
      {10000, 9999, "9999", 4, 4, 1, 0, {"music song5.ogg", "sound song9.ogg"}},
      {10000, 8073, "873", 5, 0, 0, 1, {"music song6.ogg", "sound song10.ogg"}},
      {10, 7, "70", 5, 0, 0, 1, {"music song6.ogg", "sound song10.ogg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.range) + " " + c.answer);
    TKid& player = Host.Player();
    // Three different starting values, so that a point added to the wrong field, or a field set
    // instead of raised, is noticed.
    player.Score = 10;
    player.Correct = 20;
    player.Wrong = 30;
    Host.Calls.clear();
    Quiz->SetRange(c.range);
    Quiz->SetState(2);
    Quiz->Asked = 3;
    Quiz->RightAnswers = 1;
    Quiz->Expected = c.expected;
    Quiz->Answer = c.answer;
    Quiz->CheckAnswer();
    EXPECT_EQ(Quiz->State, c.state);
    EXPECT_EQ(player.Score, 10 + c.score);
    EXPECT_EQ(player.Correct, 20 + c.correct);
    EXPECT_EQ(player.Wrong, 30 + c.wrong);
    EXPECT_EQ(Quiz->RightAnswers, 1 + c.correct);
    // Judging does not count the question; Asked goes up when the next question is made.
    EXPECT_EQ(Quiz->Asked, 3);
    EXPECT_EQ(Quiz->Answer, c.answer) << "kept until the next question";
    EXPECT_EQ(Host.Calls, c.calls);
    if (c.state == 4) {
      EXPECT_EQ(Quiz->Message, "BENAR");
      EXPECT_EQ(Quiz->RewardIndex, 0);
      EXPECT_EQ(Quiz->RewardExtraW, 100) << "twice the reward's size at first";
      EXPECT_EQ(Quiz->RewardExtraH, 60);
      EXPECT_EQ(Quiz->AnimValue, 0);
    } else {
      // After a wrong answer this field holds a colour, not a step of the animation. The cast is
      // there because the field is signed.
      EXPECT_EQ(Quiz->AnimValue, static_cast<std::int32_t>(RGB(255, 0, 0)));
    }
    EXPECT_EQ(Quiz->AnimTicks, 0);
  }
}

TEST_F(QuizTest, ScoresAndCountsStayAtTheLargest32BitValue) {
  Build();
  constexpr std::int32_t kMax = 2147483647;
  // Four points on top of kMax - 2 would pass the limit by two, so the score stops at kMax. The
  // last case starts at the smallest value, where adding 4 gives -2147483644: only the upper end
  // is held. That smallest value is written as a subtraction because 2147483648 does not fit an
  // int.
  const struct {
    const char* answer;
    std::int32_t scoreBefore, scoreAfter;
  } cases[] = {{"7", kMax, kMax}, {"7", kMax - 2, kMax}, {"8", kMax, kMax}, {"7", -2147483647 - 1, -2147483647 + 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scoreBefore);
    TKid& player = Host.Player();
    player.Score = c.scoreBefore;
    player.Correct = kMax;
    player.Wrong = kMax;
    Quiz->SetRange(10000);  // four points for a right answer
    Quiz->SetState(2);
    Quiz->Expected = 7;
    Quiz->Answer = c.answer;
    Quiz->CheckAnswer();
    EXPECT_EQ(player.Score, c.scoreAfter);
    EXPECT_EQ(player.Correct, kMax);
    EXPECT_EQ(player.Wrong, kMax);
  }
}

// The result music comes first: when it cannot be played, the answer is not
// judged at all and Enter can try again.
TEST_F(QuizTest, AFailingResultMusicLeavesEverythingAsItWas) {
  Build();
  Quiz->SetRange(100);
  // With 12 expected, one answer is right and the other wrong, so the failure is tried with the
  // music of both results.
  for (const char* answer : {"12", "13"}) {
    SCOPED_TRACE(answer);
    Quiz->SetState(3);
    Quiz->Asked = 4;
    Quiz->RightAnswers = 2;
    Quiz->Expected = 12;
    Quiz->Answer = answer;
    // Neither outcome leaves 77 here: a right answer sets 0 and a wrong one a colour. Any change
    // made before the music failed would show.
    Quiz->AnimValue = 77;
    const TKid before = Host.Player();
    SetRandSeed(12345);  // not the clock's value: a reseed would show
    const std::uint32_t seed = RandSeed();
    Host.FailMusic = true;
    Host.Calls.clear();
    EXPECT_THROW(Quiz->CheckAnswer(), Exception);
    // The one call is the attempt at the music. The sound that normally follows it is not reached.
    EXPECT_EQ(Host.Calls.size(), 1u);
    EXPECT_EQ(Quiz->State, 3u);
    EXPECT_EQ(Quiz->Answer, answer);
    EXPECT_EQ(Quiz->RightAnswers, 2);
    EXPECT_EQ(Quiz->AnimValue, 77);
    EXPECT_EQ(Host.Player().Score, before.Score);
    EXPECT_EQ(Host.Player().Correct, before.Correct);
    EXPECT_EQ(Host.Player().Wrong, before.Wrong);
    EXPECT_EQ(RandSeed(), seed);
    Host.FailMusic = false;
  }
}

// "HEBAT" and fireworks come only while every question of the visit so far
// was answered right, at 10, 20, 30 ... questions.
TEST_F(QuizTest, APerfectRunOfTenSaysHebatWithFireworks) {
  Build();
  Quiz->SetRange(100);
  // One wrong answer rules out the praise for the rest of the visit: with question 3 wrong, 9 of
  // 10 are right at the tenth and 19 of 20 at the twentieth.
  const struct {
    const char* name;
    int wrongAt;  // question answered wrong, 0 for none
    std::vector<int> hebatAt;
  } visits[] = {
      {"no wrong answer", 0, {10, 20}},
      {"a wrong answer early", 3, {}},
      {"a wrong answer just before ten", 10, {}},
  };
  for (const auto& visit : visits) {
    SCOPED_TRACE(visit.name);
    // Starts the visit over, with question 1 already asked and none answered right. That is why
    // the loop counts from 1 and calls NextQuestion at its end.
    PassIntro();
    Quiz->SetState(2);
    std::vector<int> hebat;
    // Running to 22 passes the second multiple of ten and shows that the praise does not stay on
    // for the questions after it.
    for (int question = 1; question <= 22; ++question) {
      ASSERT_EQ(Quiz->Asked, question);
      if (question == visit.wrongAt) {
        AnswerWrong();
        EXPECT_EQ(Quiz->State, 5u);
      } else {
        AnswerRight();
        ASSERT_EQ(Quiz->State, 4u);
        if (Quiz->Message == "HEBAT") {
          hebat.push_back(question);
          EXPECT_EQ(Quiz->MessageStyle, 1);
          for (TFireWork* firework : Quiz->Fireworks) {
            ASSERT_NE(firework, nullptr);
            EXPECT_EQ(firework->Particles.size(), 300u) << "a new burst";
          }
        } else {
          EXPECT_EQ(Quiz->Message, "BENAR");
        }
      }
      Frames(2);
      Quiz->NextQuestion();
    }
    EXPECT_EQ(hebat, visit.hebatAt);
  }
}

// Each new firework: its height, then its colour, then its place across.
TEST_F(QuizTest, NewFireworkDrawsHeightColourAndPlace) {
  Build();
  for (std::uint32_t seed : {0u, 7u, 1000u, 2222222u, 3999999999u}) {
    SCOPED_TRACE(seed);
    // The three calls of Below must stay in this order, as each moves the seed on for the next.
    // The height falls in 10 to 109 and the place in 50 to 349. From seed 0 the draws are 0, 0 and
    // 258: height 10, the first colour, place 308.
    TDraws draws{seed};
    const std::int32_t y = 10 + static_cast<std::int32_t>(draws.Below(100));
    const TColor color = kFireworkColors[draws.Below(5)];
    const std::int32_t x = 50 + static_cast<std::int32_t>(draws.Below(300));
    SetRandSeed(seed);
    Quiz->NewFirework(2);
    const TFireWork* firework = Quiz->Fireworks[2];
    ASSERT_NE(firework, nullptr);
    EXPECT_EQ(firework->Color, color);
    EXPECT_EQ(firework->Delay, 2);
    ASSERT_EQ(firework->Particles.size(), 300u);
    EXPECT_EQ(firework->Particles[0]->X, x);
    EXPECT_EQ(firework->Particles[0]->Y, y);
    EXPECT_EQ(firework->Particles[0]->Power, 128);
    delete Quiz->Fireworks[2];
    // The slot is a bare pointer. Left as it was, the quiz would go into the next round, and to
    // its own end, holding the address of freed memory.
    Quiz->Fireworks[2] = nullptr;
  }
}

TEST_F(QuizTest, LeavingAResultScreenAsksAgainOrTheSameQuestion) {
  Build();
  Quiz->SetRange(1000);
  PassIntro();
  EXPECT_EQ(Quiz->Asked, 1);
  EXPECT_EQ(Quiz->RightAnswers, 0);
  Quiz->SetState(3);
  Frames(1);
  EXPECT_EQ(Quiz->ResumeState, 3u);

  // The effects channel's end of play: back to the same question.
  AnswerWrong();
  const std::uint16_t first = Quiz->FirstOperand, second = Quiz->SecondOperand;
  // SetState clears the typed answer but makes no new question, so the numbers and Asked stay.
  // NextQuestion, further down, is the way on that raises Asked to 2.
  Quiz->SetState(Quiz->ResumeState);
  EXPECT_EQ(Quiz->State, 3u);
  EXPECT_EQ(Quiz->Answer, "");
  EXPECT_EQ(Quiz->Asked, 1);
  EXPECT_EQ(Quiz->FirstOperand, first);
  EXPECT_EQ(Quiz->SecondOperand, second);

  // A key on the result screen: the next question, music stopped.
  AnswerRight();
  Host.Calls.clear();
  Quiz->NextQuestion();
  EXPECT_EQ(Quiz->State, 3u);
  EXPECT_EQ(Quiz->Answer, "");
  EXPECT_EQ(Quiz->Asked, 2);
  // The question was first answered wrong and then right, and its right answer still counts.
  EXPECT_EQ(Quiz->RightAnswers, 1);
  EXPECT_EQ(Host.Calls, std::vector<std::string>{"stop music"});
}

// An empty reward bundle, or a reward or background whose surface could not
// be created: nothing to draw there, and a right answer still works.
TEST_F(QuizTest, MissingPicturesAreLeftOutOfTheScreens) {
  // Rewards get their surfaces before the backgrounds. One failing surface therefore hits the
  // first background when the bundle is empty, and the reward when there is one.
  const struct {
    const char* name;
    std::vector<TPixelImage> rewards;
    int failingSurfaces;
  } cases[] = {
      {"empty bundle, no first background", {}, 1},
      {"reward surface not created", {RewardPicture(40, 30)}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteQuizFiles(c.rewards);
    // Set right before the building, since it is the very next surfaces created that fail.
    TDDrawDisplay::Instance().FailNextCreateSurfaces(c.failingSurfaces);
    Quiz = std::make_unique<TMathGal>(Video.get(), Host);
    Quiz->SetRange(10);
    // Every state is painted, because each may draw pictures that are not there.
    for (std::uint32_t state = 0; state <= 5; ++state) {
      Quiz->SetState(state);
      Frames(2);
    }
    Quiz->SetState(2);
    AnswerRight();
    EXPECT_EQ(Quiz->State, 4u);
    EXPECT_EQ(Quiz->RewardIndex, 0);
    // With no picture there is no size to start the growing from, so the extra size is 0 in both
    // directions.
    EXPECT_EQ(Quiz->RewardExtraW, 0);
    EXPECT_EQ(Quiz->RewardExtraH, 0);
    Frames(3);
    Quiz.reset();
  }
}

}  // namespace
