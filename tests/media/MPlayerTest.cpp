/*
 * Tests TMediaPlayer against real output: SDL writes to a file, and the tests judge sound by the
 * peak of what was added to it. One TDiskAudio serves the whole run and also holds the fixture
 * files. Notices wait in a queue until DeliverPendingNotices runs or a poster takes them, so tests
 * deliver them explicitly and then compare a TNoticeLog with the expected values. Modes are
 * checked directly after the command that should change them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "AudioFixtures.h"
#include "MPlayer.h"
#include "MediaNotices.h"

using namespace std::chrono_literals;
using std::filesystem::path;

namespace {

// Shared by the helpers below, and valid only between the environment's SetUp and TearDown.
TDiskAudio* Disk = nullptr;

// Sends the mixer's output to a file, before any test opens it.
class TDiskAudioEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Disk = new TDiskAudio; }
  void TearDown() override {
    delete Disk;
    Disk = nullptr;
  }
};
// Registered during static initialisation, so SetUp runs ahead of the first test. GoogleTest owns
// the environment and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TDiskAudioEnvironment);

path Fixture(const std::string& name) { return Disk->Folder() / name; }

// Records every notice a player receives.
struct TNoticeLog {
  std::vector<TMPNotifyValues> Values;
  // The handler keeps this object's address, so a log must stay in place and outlive any delivery
  // to its player. The value is read at delivery, which lets two queued notices show different
  // results.
  explicit TNoticeLog(TMediaPlayer& player) {
    player.OnNotify = [this](TMediaPlayer* sender) { Values.push_back(sender->NotifyValue); };
  }
};

// Opens a fixture file on a player.
void OpenFixture(TMediaPlayer& player, const std::string& name) {
  player.FileName = Fixture(name).string();
  player.Open();
}

// Delivers queued notices until done() holds or a few seconds pass.
bool DeliverUntil(const std::function<bool()>& done) {
  // The deadline makes a notice that never comes fail the test instead of hanging it. Delivery
  // comes before the check, so done() sees the effect of notices that have just arrived.
  for (auto end = std::chrono::steady_clock::now() + 6s; std::chrono::steady_clock::now() < end;) {
    DeliverPendingNotices();
    if (done()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// The peak of what the output received during the next interval.
int PeakDuring(std::chrono::milliseconds interval) {
  // The mark is taken before the wait, so sound written earlier does not count.
  const auto mark = Disk->Size();
  std::this_thread::sleep_for(interval);
  return PeakOf(Disk->SamplesFrom(mark));
}

// Every test starts with no notices left over from the one before.
class MediaPlayer : public ::testing::Test {
 protected:
  // The notice queue is shared between players, so a leftover would upset the tests that check how
  // many notices were delivered.
  void SetUp() override { DeliverPendingNotices(); }
};
class MediaNotices : public MediaPlayer {};

// Removes the poster when a test ends, however it ends.
struct TPosterGuard {
  // A poster may refer to a test's local variables. A destructor removes it even when a failed
  // ASSERT returns early.
  ~TPosterGuard() { SetMediaNotifyPoster({}); }
};

TEST_F(MediaPlayer, EachFormatOpensOnTheDeviceOfItsExtensionAndSounds) {
  // The upper-case ending checks that the device is chosen without regard to case.
  WriteToneWav(Fixture("tone.WAV"), 2.0);
  WriteOneNoteMidi(Fixture("note.mid"));
  ASSERT_TRUE(WriteToneOgg(Fixture("tone.ogg"), 2.0)) << "oggenc is needed";
  const struct { const char* file; TMPDeviceTypes device; } cases[] = {
      {"tone.WAV", TMPDeviceTypes::dtWaveAudio},
      {"note.mid", TMPDeviceTypes::dtSequencer},
      {"tone.ogg", TMPDeviceTypes::dtOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TMediaPlayer player;
    player.FileName = Fixture(c.file).string();
    player.Open();
    EXPECT_EQ(player.DeviceType(), c.device);
    EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
    player.Play();
    EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
    // The tones swing up to 16000, so 1000 leaves ample room for quieter output while still ruling
    // out silence.
    EXPECT_GT(PeakDuring(400ms), 1000);
    player.Close();
    EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
  }
}

TEST_F(MediaPlayer, StopSilencesTheOutputAndPlayStartsAgain) {
  WriteToneWav(Fixture("long.wav"), 10.0);
  TMediaPlayer player;
  OpenFixture(player, "long.wav");
  player.Play();
  EXPECT_GT(PeakDuring(300ms), 1000);

  player.Stop();
  EXPECT_EQ(player.Mode(), TMPModes::mpStopped);
  std::this_thread::sleep_for(200ms);  // let what was already mixed drain
  EXPECT_EQ(PeakDuring(300ms), 0);

  player.Play();
  EXPECT_EQ(player.Mode(), TMPModes::mpPlaying);
  EXPECT_GT(PeakDuring(300ms), 1000);
}

TEST_F(MediaPlayer, APieceThatPlaysToItsEndReportsSuccess) {
  WriteToneWav(Fixture("short.wav"), 0.25);
  TMediaPlayer player;
  TNoticeLog log(player);
  OpenFixture(player, "short.wav");
  player.Notify = true;
  player.Play();
  // Play has used up the request, which is why the second Play below, made without setting Notify
  // again, must add nothing to the log.
  EXPECT_FALSE(player.Notify) << "a request for notice serves one command";

  ASSERT_TRUE(DeliverUntil([&] { return !log.Values.empty(); }));
  EXPECT_EQ(log.Values, std::vector{TMPNotifyValues::nvSuccessful});
  EXPECT_EQ(player.Mode(), TMPModes::mpStopped);

  // Played again without notice, it ends silently.
  player.Play();
  ASSERT_TRUE(DeliverUntil([&] { return player.Mode() == TMPModes::mpStopped; }));
  // The mode may change before a notice is queued, so a wrongly sent one gets time to appear
  // before the count is checked.
  std::this_thread::sleep_for(50ms);
  DeliverPendingNotices();
  EXPECT_EQ(log.Values.size(), 1u);
}

TEST_F(MediaPlayer, APlayCutOffBeforeItsEndReportsWhatEndedIt) {
  using V = TMPNotifyValues;
  // Ten seconds is far longer than a case takes, so the piece cannot end by itself and add its own
  // notice.
  WriteToneWav(Fixture("long.wav"), 10.0);
  // Each action meets a player that is playing with a notice outstanding. A command that asks for
  // notice itself turns the old one into nvSuperseded, one that does not turns it into nvAborted,
  // and a finished command then adds its own nvSuccessful. Eject without notice leaves the old
  // request waiting, hence its empty list.
  const struct {
    const char* name;
    std::function<void(TMediaPlayer&)> action;
    std::vector<V> notices;
    TMPModes mode;
  } cases[] = {
      {"replayed with notice", [](TMediaPlayer& p) { p.Notify = true; p.Play(); }, {V::nvSuperseded}, TMPModes::mpPlaying},
      {"replayed without notice", [](TMediaPlayer& p) { p.Play(); }, {V::nvAborted}, TMPModes::mpPlaying},
      {"stopped", [](TMediaPlayer& p) { p.Stop(); }, {V::nvAborted}, TMPModes::mpStopped},
      {"stopped with notice", [](TMediaPlayer& p) { p.Notify = true; p.Stop(); },
       {V::nvSuperseded, V::nvSuccessful}, TMPModes::mpStopped},
      {"closed", [](TMediaPlayer& p) { p.Close(); }, {V::nvAborted}, TMPModes::mpNotReady},
      {"reopened", [](TMediaPlayer& p) { p.Open(); }, {V::nvAborted}, TMPModes::mpStopped},
      {"ejected", [](TMediaPlayer& p) { p.Eject(); }, {}, TMPModes::mpPlaying},
      {"ejected with notice", [](TMediaPlayer& p) { p.Notify = true; p.Eject(); },
       {V::nvSuperseded, V::nvSuccessful}, TMPModes::mpPlaying},
      {"ejected and closed", [](TMediaPlayer& p) { p.Eject(); p.Close(); }, {V::nvAborted}, TMPModes::mpNotReady},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMediaPlayer player;
    TNoticeLog log(player);
    OpenFixture(player, "long.wav");
    player.Notify = true;
    player.Play();
    c.action(player);
    // Delivered before the player and its log go out of scope, as the notices would otherwise be
    // dropped.
    DeliverPendingNotices();
    EXPECT_EQ(log.Values, c.notices);
    EXPECT_EQ(player.Mode(), c.mode);
  }
}

TEST_F(MediaPlayer, CommandsNeedAnOpenDevice) {
  const struct { const char* name; void (TMediaPlayer::*command)(); } cases[] = {
      {"Play", &TMediaPlayer::Play}, {"Stop", &TMediaPlayer::Stop}, {"Eject", &TMediaPlayer::Eject}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TMediaPlayer player;
    // A name is set, so the error can come only from the missing Open.
    player.FileName = Fixture("never-opened.wav").string();
    try {
      (player.*c.command)();
      ADD_FAILURE() << "no error raised";
    } catch (const EMCIDeviceError& e) {
      EXPECT_EQ(e.Message(), "No MCI device open");
    }
  }
  TMediaPlayer player;
  // Close is the exception: it does nothing harmful on a player that was never opened, even when
  // repeated.
  EXPECT_NO_THROW(player.Close());
  EXPECT_NO_THROW(player.Close());
}

TEST_F(MediaPlayer, AFileThatCannotBeOpenedRaisesTheDeviceErrorAndLeavesThePlayerClosed) {
  // The content contradicts the ending: the name selects the MIDI device, but the data is a WAV.
  WriteToneWav(Fixture("wave-data.mid"), 0.5);
  std::ofstream(Fixture("noise.ogg")) << "not an ogg stream at all";
  // Neither a named pipe nor a folder may hold the player up.
  ASSERT_EQ(::mkfifo(Fixture("pipe.ogg").c_str(), 0644), 0);
  std::filesystem::create_directory(Fixture("folder.wav"));
  // The second field is text that the error message must contain.
  const struct { std::string file; std::string inMessage; } cases[] = {
      {Fixture("absent.wav").string(), "absent.wav"},  // the mixer names the file
      {Fixture("pipe.ogg").string(), "pipe.ogg"},
      {Fixture("folder.wav").string(), "folder.wav"},
      {Fixture("wave-data.mid").string(), ""},
      {Fixture("noise.ogg").string(), ""},
      {Fixture("song.txt").string(), "song.txt"},
      {Fixture("no-extension").string(), "no-extension"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TMediaPlayer player;
    TNoticeLog log(player);
    player.FileName = c.file;
    // A failed Open must both throw and answer the request with nvFailure.
    player.Notify = true;
    try {
      player.Open();
      ADD_FAILURE() << "no error raised";
    } catch (const EMCIDeviceError& e) {
      EXPECT_FALSE(e.Message().empty());
      EXPECT_NE(e.Message().find(c.inMessage), std::string::npos) << e.Message();
    }
    EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
    EXPECT_EQ(player.FileName, c.file);
    // Eject confirms that no device stayed open. The request was spent on Open, so this second
    // error adds no notice, and the log below holds exactly one.
    EXPECT_THROW(player.Eject(), EMCIDeviceError);
    DeliverPendingNotices();
    EXPECT_EQ(log.Values, std::vector{TMPNotifyValues::nvFailure});
  }
}

TEST_F(MediaPlayer, TwoPlayersPlayAtOnceWithoutFighting) {
  WriteToneWav(Fixture("long.wav"), 10.0);
  WriteToneWav(Fixture("short.wav"), 0.25, 880.0);
  // Both players use the same output, so the end of the short effect must not stop the music or
  // produce a notice for it.
  TMediaPlayer music, effect;
  TNoticeLog musicLog(music);
  TNoticeLog effectLog(effect);
  music.FileName = Fixture("long.wav").string();
  effect.FileName = Fixture("short.wav").string();
  music.Open();
  effect.Open();
  music.Notify = true;
  music.Play();
  effect.Notify = true;
  effect.Play();
  EXPECT_EQ(effect.Mode(), TMPModes::mpPlaying);

  ASSERT_TRUE(DeliverUntil([&] { return !effectLog.Values.empty(); }));
  EXPECT_EQ(effectLog.Values, std::vector{TMPNotifyValues::nvSuccessful});
  EXPECT_EQ(music.Mode(), TMPModes::mpPlaying);
  EXPECT_TRUE(musicLog.Values.empty());

  // Stopping one leaves the other able to play.
  music.Stop();
  // Played without notice, so the effect's log is not involved. The 150 ms measured next lie
  // within its 250 ms tone.
  effect.Play();
  EXPECT_GT(PeakDuring(150ms), 1000);
  DeliverPendingNotices();
  EXPECT_EQ(musicLog.Values, std::vector{TMPNotifyValues::nvAborted});
}

TEST_F(MediaNotices, APosterCarriesNoticesToTheMainLoop) {
  // The poster can be called on the audio thread while the test thread collects tasks, so both
  // sides lock.
  std::mutex lock;
  std::vector<TMainThreadTask> posted;
  auto takePosted = [&] {
    std::lock_guard guard(lock);
    // Empties the list while locked, so the tasks run later without holding the mutex.
    return std::exchange(posted, {});
  };
  WriteToneWav(Fixture("short.wav"), 0.25);
  TMediaPlayer player;
  TNoticeLog log(player);
  OpenFixture(player, "short.wav");

  // A notice queued before the poster exists is handed over when it is set.
  player.Notify = true;
  player.Stop();
  // Declared after the lock, the list and the log, so it is destroyed first and the poster is gone
  // before what it refers to.
  TPosterGuard removePoster;
  SetMediaNotifyPoster([&](TMainThreadTask task) {
    std::lock_guard guard(lock);
    posted.push_back(std::move(task));
  });
  // No waiting is needed here: setting the poster hands the queued notice over at once.
  auto tasks = takePosted();
  ASSERT_EQ(tasks.size(), 1u);
  tasks[0]();
  EXPECT_EQ(log.Values, std::vector{TMPNotifyValues::nvSuccessful});

  // The end of a piece, seen on the audio thread, reaches the poster only.
  player.Notify = true;
  player.Play();
  for (auto end = std::chrono::steady_clock::now() + 6s; tasks.empty() && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(10ms);
    tasks = takePosted();
  }
  // Zero shows that the notice went to the poster and was not also left in the queue.
  EXPECT_EQ(DeliverPendingNotices(), 0);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(log.Values.size(), 1u) << "nothing is delivered before the main loop runs the task";
  tasks[0]();
  EXPECT_EQ(log.Values, (std::vector{TMPNotifyValues::nvSuccessful, TMPNotifyValues::nvSuccessful}));
}

TEST_F(MediaNotices, ANoticeForAPlayerThatIsGoneIsDropped) {
  // Declared outside the inner block because the handler refers to it and the player dies first.
  bool delivered = false;
  {
    TMediaPlayer player;
    player.OnNotify = [&](TMediaPlayer*) { delivered = true; };
    player.Notify = true;
    // Close with Notify set queues a notice even though nothing was opened, and the player is
    // destroyed before delivery.
    player.Close();
  }
  // The notice is still taken from the queue and counted, but the handler of the destroyed player
  // is not called.
  EXPECT_EQ(DeliverPendingNotices(), 1);
  EXPECT_FALSE(delivered);
}

}  // namespace
