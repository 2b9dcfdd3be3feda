/*
 * Runs the quiz between frames: it loads and frees the pictures, enters states, judges answers and
 * keeps the fireworks. A judged answer moves State to a result screen, and NextQuestion returns to
 * the question state that Paint last noted in ResumeState. AnimValue and AnimTicks are shared by
 * the intro and both result screens with a different meaning in each, so whatever enters one of
 * these states must set them first. The range has to be set before practice is prepared or a
 * question is made.
 */
#include "UMathGal.h"

#include "Picture.h"
#include "RtlSystem.h"
#include "SysUtils.h"
#include "UFireWork.h"
#include "UKidList.h"
#include "UMathGalHost.h"
#include "USurfaceDX.h"
#include "UVideoDXWin.h"

namespace {

const std::string kRewardBundle = "Reward.VKT";
// In RangeIndex order, so "Frog.jpg" belongs to range 10 and "caravan.jpg" to 10000.
const std::array<std::string, 4> kBackgroundFiles = {"Frog.jpg", "Cat.jpg", "Girl.jpg", "caravan.jpg"};
const std::string kSelectFile = "Select.bmp";
const std::string kFrameFile = "Frame.jpg";

// Lines of the song list played by the quiz.
constexpr std::uint8_t kRightMusic = 5;
constexpr std::uint8_t kWrongMusic = 6;
constexpr std::uint8_t kRightSound = 9;
constexpr std::uint8_t kWrongSound = 10;

// Every firework: 300 particles of power 128, two of three visits skipped.
constexpr std::int32_t kFireworkParticles = 300;
constexpr std::int32_t kFireworkPower = 128;
constexpr std::uint8_t kFireworkDelay = 2;

// The intro opens from a 20 by 20 square at the centre.
constexpr std::int32_t kIntroStart = 10;

}  // namespace

TMathGal::TMathGal(TVideoDXWin* video, TMathGalHost& host) : Video(video), Host(&host) {
  try {
    Build();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the surfaces already stored are
    // freed here.
    FreeAll();
    throw;
  }
  State = 0;
  SetState(0);
  Randomize();
}

void TMathGal::Build() {
  Video->LoadBundle(kRewardBundle, Rewards);
  TPicture picture;
  picture.LoadFromFile(kBackgroundFiles[0]);
  // The other backgrounds take the first one's size; their own is not read.
  const int width = picture.Width();
  const int height = picture.Height();
  Backgrounds[0] = Video->AddSurface(kBackgroundFiles[0], width, height, &picture);
  for (std::size_t i = 1; i < kBackgroundFiles.size(); ++i) {
    picture.LoadFromFile(kBackgroundFiles[i]);
    Backgrounds[i] = Video->AddSurface(kBackgroundFiles[i], width, height, &picture);
  }
  picture.LoadFromFile(kSelectFile);
  SelectPicture = Video->AddSurface(kSelectFile, picture.Width(), picture.Height(), &picture);
  picture.LoadFromFile(kFrameFile);
  FramePicture = Video->AddSurface(kFrameFile, picture.Width(), picture.Height(), &picture);
}

TMathGal::~TMathGal() { FreeAll(); }

void TMathGal::FreeAll() {
  delete FramePicture;
  FramePicture = nullptr;
  delete SelectPicture;
  SelectPicture = nullptr;
  for (TSurfaceDX*& background : Backgrounds) {
    delete background;
    background = nullptr;
  }
  for (TFireWork*& firework : Fireworks) {
    delete firework;
    firework = nullptr;
  }
  for (TSurfaceDX*& reward : Rewards) {
    delete reward;
    reward = nullptr;
  }
  Rewards.clear();
}

void TMathGal::SetState(std::uint32_t s) {
  State = s;
  if (s == 0) {
    // In the intro these two are half the width and half the height of the opening rectangle.
    AnimValue = kIntroStart;
    AnimTicks = kIntroStart;
    FirstOperand = 0;
    SecondOperand = 0;
    // Equal to FirstOperand on purpose: NewQuestion draws a first operand only while the two are
    // the same.
    ShownFirst = 0;
    ShownSecond = 0;
    IsDivision = 0;
    Answer.clear();
  } else if (s == 2 || s == 3) {
    // The operands stay, so the question made at the end of the intro is the one the chosen layout
    // shows.
    Answer.clear();
  }
}

void TMathGal::SetRange(std::uint16_t r) {
  Range = r;
  // The index selects the background, the text sizes, the fallback pairs and the points for a
  // right answer, so it has to match Range.
  switch (r) {
    case 10: RangeIndex = 0; break;
    case 100: RangeIndex = 1; break;
    case 1000: RangeIndex = 2; break;
    case 10000: RangeIndex = 3; break;
    default: break;
  }
}

void TMathGal::PreparePractice() {
  // Uses Range as it stands, so SetRange comes first. NewQuestion ignores a scheduler whose range
  // differs from Range.
  Practice = Host != nullptr ? Host->PracticeFor(Range) : nullptr;
}

void TMathGal::NextQuestion() {
  NewQuestion();
  Answer.clear();
  State = ResumeState;
  Host->StopMusic();
}

// Asked includes the question just answered: 10 right of 10 qualifies, then 20 of 20. A single
// wrong answer rules it out until the intro resets both counts.
bool TMathGal::IsPerfectRun() const { return Asked == RightAnswers && Asked % 10 == 0; }

void TMathGal::CheckAnswer() {
  TScoredAnswer scored;
  scored.Range = Range;
  scored.IsDivision = IsDivision != 0;
  scored.First = FirstOperand;
  scored.Second = SecondOperand;
  scored.Expected = Expected;
  scored.Typed = Answer;
  // Has to be read before scoring, which overwrites State with 4 or 5.
  scored.Column = State == 3;
  scored.Right = StrToInt(Answer) == Expected;
  // Taken before the result music starts, so opening the media does not count as answering time.
  scored.Milliseconds = AnswerMilliseconds(scored.TimedFromReady);
  scored.Practice = QuestionFromPractice;
  const TKid& player = Host->Roster().Items(Host->Roster().Current);
  // A copy to compare with later; player is a reference and shows the changed counts.
  const std::array<std::int32_t, 3> counts{player.Score, player.Correct, player.Wrong};
  try {
    if (scored.Right) {
      ScoreRight();
    } else {
      ScoreWrong();
    }
  } catch (...) {
    // What failed came after the counts changed (a tune missing from the
    // song list): the answer has counted, so it is saved and recorded.
    if (counts != std::array<std::int32_t, 3>{player.Score, player.Correct, player.Wrong}) Host->AnswerScored(scored);
    throw;
  }
  if (Practice) Practice->Observe(PracticeAnswerOf(scored));
  Host->AnswerScored(scored);
}

void TMathGal::NoteQuestionShown() {
  if (Host == nullptr) return;
  if (QuestionShowPending) {
    QuestionShowPending = false;
    QuestionShownAt = Host->TickCount();
  }
  // The frame draws the numbers as they stand before this frame's roll step.
  if (QuestionReadyPending && NumbersArrived()) {
    // If both numbers already stand at their targets on the first frame, this time and the one
    // above come from the same frame.
    QuestionReadyPending = false;
    QuestionReadyAt = Host->TickCount();
  }
}

std::uint32_t TMathGal::AnswerMilliseconds(bool& fromReady) const {
  fromReady = false;
  // No frame has shown the question yet, so there is no start time to measure from.
  if (QuestionShowPending || Host == nullptr) return 0;
  fromReady = !QuestionReadyPending;
  const std::uint64_t taken = Host->TickCount() - (fromReady ? QuestionReadyAt : QuestionShownAt);
  // Times beyond 32 bits, about 49.7 days, are held at the maximum instead of wrapping to a small
  // number.
  return taken > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(taken);
}

void TMathGal::ScoreRight() {
  Host->PlayMusic(Host->SongName(kRightMusic));
  TKid& player = Host->Roster().Items(Host->Roster().Current);
  Randomize();
  State = 4;
  ++RightAnswers;
  // Worth 1, 2, 3 or 4 points for the ranges 10, 100, 1000 and 10000.
  player.Score = SaturatingAdd(player.Score, RangeIndex + 1);
  player.Correct = SaturatingAdd(player.Correct, 1);
  MessageStyle = static_cast<std::uint8_t>(Random(2));
  if (IsPerfectRun()) {
    for (int slot = 0; slot < static_cast<int>(Fireworks.size()); ++slot) {
      // NewFirework overwrites the slot without freeing it, so a firework left from an earlier
      // perfect run must go first.
      delete Fireworks[static_cast<std::size_t>(slot)];
      Fireworks[static_cast<std::size_t>(slot)] = nullptr;
      NewFirework(slot);
    }
    Message = "HEBAT";
    // Replaces the style drawn above: a perfect run always gets the growing message.
    MessageStyle = 1;
  } else {
    Message = "BENAR";
  }
  RewardIndex = static_cast<std::uint8_t>(Random(static_cast<std::uint32_t>(Rewards.size())));
  AnimValue = 0;
  AnimTicks = 0;
  // The reward is first drawn at twice its size. Without a reward picture
  // (an empty bundle, or a surface the presenter could not create) there is
  // nothing to shrink.
  const TSurfaceDX* reward = RewardIndex < Rewards.size() ? Rewards[RewardIndex] : nullptr;
  RewardExtraW = reward ? reward->Width : 0;
  RewardExtraH = reward ? reward->Height : 0;
  // Comes after the counts have changed, so an error here reaches CheckAnswer with the answer
  // already scored.
  Host->PlaySound(Host->SongName(kRightSound));
}

void TMathGal::ScoreWrong() {
  Host->PlayMusic(Host->SongName(kWrongMusic));
  // Unlike in ScoreRight, the sound is requested before anything is counted, so an error from
  // either call leaves the record and State as they were.
  Host->PlaySound(Host->SongName(kWrongSound));
  TKid& player = Host->Roster().Items(Host->Roster().Current);
  State = 5;
  player.Wrong = SaturatingAdd(player.Wrong, 1);
  // On the wrong-answer screen AnimValue holds the colour of the message, not a step number.
  AnimValue = static_cast<std::int32_t>(kWrongRed);
  AnimTicks = 0;
}

void TMathGal::NewFirework(int slot) {
  const std::int32_t y = 10 + static_cast<std::int32_t>(Random(100));
  const TColor color = kFireworkColors[Random(static_cast<std::uint32_t>(kFireworkColors.size()))];
  // Bursts start at x 50 to 349 and y 10 to 109, in the upper part of the screen.
  const std::int32_t x = 50 + static_cast<std::int32_t>(Random(300));
  Fireworks[static_cast<std::size_t>(slot)] =
      new TFireWork(x, y, kFireworkParticles, kFireworkPower, kFireworkDelay, color);
}

void TMathGal::PaintFireworks(TCanvas& canvas) {
  for (int slot = 0; slot < static_cast<int>(Fireworks.size()); ++slot) {
    TFireWork*& firework = Fireworks[static_cast<std::size_t>(slot)];
    if (firework == nullptr || firework->Paint(canvas) != 0) continue;
    delete firework;
    // Cleared before the replacement is built, so the slot does not keep a freed pointer if that
    // throws. The new firework is first painted on the next frame.
    firework = nullptr;
    NewFirework(slot);
  }
}
