// The music channels, the song list, the wait animation and the game window's
// frame geometry, on the program's own windows.
#include <gtest/gtest.h>

#include <typeinfo>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "Dialogs.h"
#include "E2eSupport.h"
#include "FailingAllocations.h"
#include "HeadlessBackend.h"
#include "JpegCodec.h"
#include "MediaErrors.h"
#include "Numbrina.h"
#include "SysUtils.h"
#include "UGameF.h"
#include "ULoginF.h"
#include "UMainF.h"
#include "UMathGal.h"
#include "UPicScroll.h"
#include "UVideoDXWin.h"
#include "UWaitF.h"

namespace {

using e2e::ToneWav;

// The program on the headless backend, in a game folder of its own.
class ProgramTest : public ::testing::Test {
 protected:
  // May be called several times in one test. Previous is recorded on the first call alone;
  // otherwise a second call would record the game folder itself and TearDown could not leave it.
  // The folder is entered before the program is made, because the game opens its files by relative
  // name.
  void Start(const std::function<void(TApplication&)>& prepare = {}) {
    if (Previous.empty()) Previous = std::filesystem::current_path();
    std::filesystem::current_path(Folder.Path());
    Program = std::make_unique<TNumbrinaProgram>(Backend, prepare);
  }
  // The program goes first, while the game folder is still current, so that relative names used
  // during its destruction still resolve there. Previous is empty when Start was not called, and
  // then there is no folder to go back to.
  void TearDown() override {
    Program.reset();
    if (!Previous.empty()) std::filesystem::current_path(Previous);
  }

  // The declaration order matters: Program is made with Backend, so it is declared later and
  // destroyed earlier, whichever way the test ends.
  e2e::TGameFolder Folder;
  THeadlessBackend Backend;
  std::unique_ptr<TNumbrinaProgram> Program;
  std::filesystem::path Previous;
};

}  // namespace

TEST_F(ProgramTest, SongNamesAreTheListsLinesAndALineBeyondItsEndIsAListIndexError) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a.ogg\r\nb.ogg\nc.ogg\rd.ogg", {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}},
      {"one two.ogg\r\n\r\nthree.wav\r\n", {"one two.ogg", "", "three.wav"}},
      {"x.mid\n", {"x.mid"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Folder.Write("SongList.txt", std::string(c.text));
    Start();
    ASSERT_TRUE(Program->Started());
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(MainF->SongName(static_cast<std::uint8_t>(i)), c.lines[i]);
    // Indices start at 0, so the line count is the first index beyond the end: 4, 3 and 1 for the
    // three texts.
    const auto beyond = static_cast<std::uint8_t>(c.lines.size());
    try {
      MainF->SongName(beyond);
      ADD_FAILURE() << "no error for line " << int(beyond);
    } catch (const EStringListError& error) {
      EXPECT_EQ(error.Message(), "List index out of bounds (" + std::to_string(beyond) + ")");
    }
    // Start builds the new program before its assignment destroys the old one. Without this reset
    // two programs would exist at once in the next pass, sharing globals such as MainF.
    Program.reset();
  }
}

TEST_F(ProgramTest, AZeroByteEndsTheSongList) {
  // Written as bytes because a string made from a literal would itself stop at the zero. The line
  // "b" is cut at the zero and still counts, while "c" is not reached, hence two lines.
  Folder.Write("SongList.txt", std::vector<std::uint8_t>{'a', '\n', 'b', 0, '\n', 'c', '\n'});
  Start();
  EXPECT_EQ(MainF->Songs->Count(), 2);
  EXPECT_EQ(MainF->SongName(1), "b");
}

TEST_F(ProgramTest, MusicReplacesThePieceAndAFileThatCannotBeOpenedLeavesTheChannelClear) {
  Folder.Write("tone.wav", ToneWav(2.0));
  Folder.Write("other.wav", ToneWav(2.0));
  Start();
  TMediaPlayer& music = MainF->MediaPlayer1;

  // Nothing has played yet. The name must be empty after the error, not "missing.ogg".
  EXPECT_THROW(MainF->PlayMusic("missing.ogg"), EMCIDeviceError);
  EXPECT_EQ(music.FileName, "");

  MainF->PlayMusic("tone.wav");
  EXPECT_EQ(music.FileName, "tone.wav");
  EXPECT_EQ(music.Mode(), TMPModes::mpPlaying);

  MainF->PlayMusic("other.wav");
  EXPECT_EQ(music.FileName, "other.wav");
  EXPECT_EQ(music.Mode(), TMPModes::mpPlaying);

  // The same failure with a piece already playing: the channel does not fall back to "other.wav"
  // but ends up with no file at all.
  EXPECT_THROW(MainF->PlayMusic("missing.ogg"), EMCIDeviceError);
  EXPECT_EQ(music.FileName, "");
  MainF->PlayMusic("tone.wav");
  EXPECT_EQ(music.Mode(), TMPModes::mpPlaying) << "the next piece plays after a failed one";

  MainF->StopMusic();
  EXPECT_EQ(music.FileName, "");
  EXPECT_NE(music.Mode(), TMPModes::mpPlaying);
  // Stopping is allowed at any time: the music channel has just been stopped, and the sound
  // channel has not played anything.
  EXPECT_NO_THROW(MainF->StopMusic());
  EXPECT_NO_THROW(MainF->StopSound());
  // The file exists, so an empty name here cannot come from a failed open.
  MainF->PlaySound("tone.wav");
  EXPECT_EQ(MainF->MediaPlayer2.FileName, "") << "this edition plays no effects";
}

TEST_F(ProgramTest, TheWaitAnimationDrawsEveryPictureButTheFirstInTurnWhileShown) {
  Start();
  // The player is selected before Show because the label names the current player.
  MainF->Roster->SelectPlayer("BUDI");
  ASSERT_EQ(WaitF->ImageList1.Count(), 14);
  EXPECT_FALSE(WaitF->Timer1.Enabled());
  WaitF->Show();
  EXPECT_EQ(WaitF->Label1.Caption(), "Mohon BUDI menunggu sebentar...");
  EXPECT_TRUE(WaitF->Timer1.Enabled());

  // The fixture's picture k is a block of red 20 + 15k on black.
  const auto redAt = [] { return (WaitF->ClientPixels().At(35, 40) >> 16) & 0xFF; };
  // The image list leaves out picture 0, so cell c holds picture c + 1 and has red 20 + 15(c + 1):
  // 50 for cell 1, 230 for cell 13 and 35 for cell 0. Red 20, the first picture's, is not expected
  // anywhere. The first tick already steps on to cell 1, and after cell 13 the index wraps to 0.
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 1};
  for (const int cell : expected) {
    // Time is the backend's own and moves only when told to. One step of 10 followed by message
    // processing gives exactly one change of picture.
    Backend.AdvanceClock(10);
    Application->ProcessMessages();
    EXPECT_EQ(WaitF->FrameIndex, cell);
    EXPECT_EQ(redAt(), 20u + 15u * static_cast<unsigned>(cell + 1)) << "cell " << cell;
  }
  EXPECT_EQ(WaitF->ClientPixels().At(12, 12), ColorToPixel(clBtnFace)) << "black is transparent";

  WaitF->Hide();
  EXPECT_FALSE(WaitF->Timer1.Enabled());
  // Long enough for five steps if the timer still ran. The index must stay at 1, and no missed
  // steps may be made up after the next Show.
  Backend.AdvanceClock(50);
  Application->ProcessMessages();
  EXPECT_EQ(WaitF->FrameIndex, 1);
  WaitF->Show();
  Backend.AdvanceClock(10);
  Application->ProcessMessages();
  EXPECT_EQ(WaitF->FrameIndex, 2) << "the animation goes on where it stopped";
  WaitF->Hide();
}

TEST_F(ProgramTest, FramesArePresentedAtTheClientAreasScreenPosition) {
  Start();
  MainF->Roster->SelectPlayer("BUDI");
  // A player and a finished login are both set up beforehand, so that the Enter sent below goes to
  // the main screen and opens the game.
  MainF->LoginDone = true;
  int asked = 0;
  // Start values that make it visible if the script below ends before its third call, where the
  // real ones are captured.
  TPoint origin{-1, -1};
  int size[2] = {0, 0};
  // The program calls this when it wants input, and asked counts the calls, so the cases form a
  // script played in order. Returning false says that no input is left, which lets Run return.
  Backend.SetInputSource([&](THeadlessBackend& b) {
    switch (asked++) {
      case 0: b.PushKeyStroke(VK_RETURN); return true;  // the main screen opens the game window
      // Two idle cycles let the game window run before its geometry is read in the next call.
      case 1: b.AllowIdleCycles(2); return true;
      case 2:
        // Copied while the window is open. The comparisons run after Esc has closed it, when
        // objects built for the showing, such as Scroller, are gone.
        origin = {GameF->Video->OriginX, GameF->Video->OriginY};
        size[0] = GameF->Video->Width;
        size[1] = GameF->Video->Height;
        b.PushKeyStroke(VK_ESCAPE);
        return true;
      default: return false;
    }
  });
  Program->Run();
  EXPECT_EQ(origin, GameF->ClientOrigin());
  EXPECT_EQ(size[0], GameF->Width());
  EXPECT_EQ(size[1], GameF->Height());
  EXPECT_TRUE(MainF->Visible());
}

namespace {

// Runs the game window of a player "BUDI" and calls inGame once its showing
// is built; the window is then closed with Esc.
void InGameWindow(THeadlessBackend& backend, TNumbrinaProgram& program, const std::function<void()>& inGame) {
  // Start must have been called before, since MainF and its roster belong to the program.
  MainF->Roster->SelectPlayer("BUDI");
  MainF->LoginDone = true;
  int asked = 0;
  // inGame runs inside the request for input, so the window's objects exist while it works. An
  // ASSERT that fails in inGame leaves only that function; Esc is still sent and Run still
  // returns.
  backend.SetInputSource([&](THeadlessBackend& b) {
    switch (asked++) {
      case 0: b.PushKeyStroke(VK_RETURN); return true;  // the main screen opens the game window
      case 1:
        inGame();
        b.PushKeyStroke(VK_ESCAPE);
        return true;
      default: return false;
    }
  });
  program.Run();
}

}  // namespace

TEST_F(ProgramTest, PlacesAreStretchesOfTwoPicturesWithInclusiveBounds) {
  // The cases sit on both sides of the bounds. Picture 1 has place 0 up to offset 50, place 1 from
  // 140 to 230 and place 2 from 350; picture 3 has place 3 from 50 to 140. 255 stands for no
  // place, and it is also the index with which TSpeak::Say hides the bubble, being negative as a
  // signed byte.
  const struct {
    std::uint16_t current;
    std::int32_t offset;
    int place;
  } cases[] = {
      {1, 0, 0},     {1, 50, 0},    {1, 51, 255},  {1, 60, 255},  {1, 139, 255}, {1, 140, 1},
      {1, 230, 1},   {1, 231, 255}, {1, 349, 255}, {1, 350, 2},   {1, 400, 2},   {3, 40, 255},
      {3, 49, 255},  {3, 50, 3},    {3, 140, 3},   {3, 141, 255}, {3, 150, 255}, {0, 20, 255},
      {0, 400, 255}, {2, 200, 255}, {2, 370, 255}, {4, 100, 255},
  };
  Start();
  InGameWindow(Backend, *Program, [&] {
    ASSERT_NE(GameF->Scroller, nullptr);
    for (const auto& c : cases) {
      // The view is set directly instead of scrolled, so no case depends on where the one before
      // it left off.
      GameF->Scroller->Current = c.current;
      GameF->Scroller->Offset = c.offset;
      EXPECT_EQ(GameF->PlaceAtWalker(), c.place) << "picture " << c.current << " offset " << c.offset;
    }
  });
  // One range for each of the places 0 to 3. The sentences of the doors name the same numbers, and
  // the game data test keeps its own copy of them, so a change here needs one there.
  EXPECT_EQ(PlaceRanges, (std::array<std::uint16_t, 4>{10, 100, 1000, 10000}));
}

TEST_F(ProgramTest, TheEndOfAnEffectTakesAResultScreenBackToItsQuestion) {
  // Only a successful end leads from state 4 or 5 back to ResumeState. An effect that was aborted,
  // superseded or failed leaves the state and the typed answer as they are.
  const struct {
    std::uint32_t state;
    TMPNotifyValues notice;
    std::uint32_t after;
  } cases[] = {
      {4, TMPNotifyValues::nvSuccessful, 3},
      {5, TMPNotifyValues::nvSuccessful, 3},
      {4, TMPNotifyValues::nvAborted, 4},
      {5, TMPNotifyValues::nvSuperseded, 5},
      {4, TMPNotifyValues::nvFailure, 4},
  };
  Start();
  InGameWindow(Backend, *Program, [&] {
    TMathGal& quiz = *GameF->Quiz;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.state);
      // All the fields are set again in each pass, because a successful notice changes State and
      // clears Answer.
      quiz.State = c.state;
      quiz.ResumeState = 3;
      quiz.Answer = "12";
      quiz.Asked = 5;
      // The handler is called by hand with the notice set beforehand, as PlaySound gives the
      // channel no file whose end could be awaited.
      MainF->MediaPlayer2.NotifyValue = c.notice;
      MainF->MediaPlayer2Notify(&MainF->MediaPlayer2);
      EXPECT_EQ(quiz.State, c.after);
      EXPECT_EQ(quiz.Answer, c.after == 3 ? "" : "12") << "the same question, typed afresh";
      EXPECT_EQ(quiz.Asked, 5);
    }
  });
}

TEST_F(ProgramTest, KeysReachingTheGameWindowWithoutItsObjectsAreIgnored) {
  Start();
  // Opening and closing the window once leaves GameF itself alive with its Scroller and Quiz freed
  // and set to null, which is the condition under test.
  InGameWindow(Backend, *Program, [] {});
  ASSERT_EQ(GameF->Scroller, nullptr);
  ASSERT_EQ(GameF->Quiz, nullptr);
  for (std::uint16_t key : {VK_LEFT, VK_RIGHT, VK_RETURN, VK_UP, std::uint16_t{'1'}, VK_ESCAPE}) {
    std::uint16_t pressed = key;
    // Called directly, so that the keys arrive although the window is hidden.
    GameF->FormKeyDown(pressed, {});
    GameF->FormKeyUp(pressed, {});
  }
  EXPECT_EQ(GameF->Mode, 0);
  EXPECT_TRUE(MainF->Visible());
  EXPECT_FALSE(GameF->Visible());
}

TEST_F(ProgramTest, RunningOutOfMemoryWhileAShowingIsBuiltIsReportedAndLeadsBackToTheMainScreen) {
  // The first picture of the panorama takes 12 MB once decoded: more than
  // the memory left.
  Folder.Write("02rumah1.jpg", EncodeJpeg(TPixelImage(2000, 1500, 0x336699), 90));
  std::vector<std::string> boxes;
  Start([&](TApplication& app) {
    app.OnMessageBox = [&](TMessageForm& box) {
      boxes.push_back(box.Text());
      // Enter is sent to the box's own window, so each message is noted and then dismissed;
      // otherwise the run would stay in the box.
      Backend.PushKeyStrokeFirst(VK_RETURN, box.BackendWindow());
    };
  });
  MainF->Roster->SelectPlayer("BUDI");
  MainF->LoginDone = true;
  int asked = 0;
  Backend.SetInputSource([&](THeadlessBackend& b) {
    switch (asked++) {
      case 0:
        // Armed only now, so that starting the program is not affected. The limit is 8,388,608
        // bytes; the picture needs 2000 x 1500 x 4 = 12,000,000 and fails, while a usual one of
        // 400 x 300 needs 480,000 and would pass.
        FailAllocationsFrom(8 * 1024 * 1024);
        b.PushKeyStroke(VK_RETURN);
        return true;
      case 1:
        // By this call the failure has been handled, and the main screen goes on with memory
        // available.
        FailAllocationsFrom(0);
        b.AllowIdleCycles(2);
        return true;
      default: return false;
    }
  });
  Program->Run();
  // Disarmed again in case the script did not reach its second call; the checks below allocate
  // too.
  FailAllocationsFrom(0);
  EXPECT_EQ(boxes, std::vector<std::string>{"Out of memory"});
  EXPECT_TRUE(MainF->Visible());
  EXPECT_FALSE(GameF->Visible());
  EXPECT_FALSE(WaitF->Visible());
  EXPECT_EQ(GameF->Scroller, nullptr) << "what was built is freed";
}

// Memory running out while the windows are made, at allocations of any size
// from the pictures' down to the boxes' own: said as every other error is (or,
// without memory even for the box, on the terminal), never an abort.
TEST_F(ProgramTest, RunningOutOfMemoryWhileTheWindowsAreMadeIsSaidNotAnAbort) {
  for (const std::size_t failFrom : {std::size_t{1} << 20, std::size_t{64} << 10, std::size_t{4} << 10,
                                     std::size_t{512}}) {
    SCOPED_TRACE(failFrom);
    std::vector<std::string> boxes;
    // An exception that gets out of Start is noted as text and compared later, so that the
    // remaining sizes are still tried.
    std::string escaped;
    try {
      Start([&](TApplication& app) {
        app.OnMessageBox = [&](TMessageForm& box) {
          boxes.push_back(box.Text());
          Backend.PushKeyStrokeFirst(VK_RETURN, box.BackendWindow());
        };
        // The last act of the preparation: the box handler is already in place, and the limit
        // holds while the windows are made.
        FailAllocationsFrom(failFrom);
      });
    } catch (const std::exception& error) {
      // Disarmed before the text is put together, since building it allocates as well.
      FailAllocationsFrom(0);
      escaped = typeid(error).name() + std::string(": ") + error.what();
    }
    FailAllocationsFrom(0);
    EXPECT_EQ(escaped, "");
    // Program stays empty when the constructor threw, and the lines below dereference it.
    ASSERT_TRUE(Program);
    // A start may succeed when nothing reaches the limit, and then there is nothing more to check.
    // Otherwise the session has either been halted or shown exactly one box.
    if (!Program->Started()) {
      EXPECT_TRUE(Application->Halted() || boxes == std::vector<std::string>{"Out of memory"}) << ::testing::PrintToString(boxes);
    }
    Program.reset();
  }
}

TEST_F(ProgramTest, RunningOutOfMemoryEvenForTheErrorBoxSavesTheRosterAndEndsTheSession) {
  std::vector<std::string> boxes;
  Start([&](TApplication& app) {
    app.OnMessageBox = [&](TMessageForm& box) {
      boxes.push_back(box.Text());
      Backend.PushKeyStrokeFirst(VK_RETURN, box.BackendWindow());
    };
  });
  MainF->Roster->SelectPlayer("BUDI");
  MainF->LoginDone = true;
  int asked = 0;
  Backend.SetInputSource([&](THeadlessBackend& b) {
    // The count goes up even on calls that get no input, so the check for 1 below also catches a
    // request made after the session has ended.
    if (asked++ > 0) return false;
    // Enough for the roster's save, too little for the game window's
    // pictures and for any box's.
    FailAllocationsFrom(16 * 1024);
    b.PushKeyStroke(VK_RETURN);
    return true;
  });
  Program->Run();
  FailAllocationsFrom(0);
  EXPECT_TRUE(Application->Halted()) << "ended as a session does";
  EXPECT_EQ(asked, 1) << "no input asked for after the end";
  const auto roster = Folder.Read("KIDKB.DAT");
  // The size is asserted first, because the name is then read from bytes 9 to 12 and a shorter
  // file would be read past its end.
  ASSERT_EQ(roster.size(), 44u) << "the roster is saved before the end";
  EXPECT_EQ(std::string(roster.begin() + 9, roster.begin() + 13), "BUDI");
}

TEST_F(ProgramTest, ADamagedRosterThatCannotBeKeptIsSaidBeforeTheNameEntryAndSavedOverAllTheSame) {
  // The 6 is ANI's Correct, which the test later raises to 7.
  auto damaged = e2e::RosterBytes({{"ANI", 12, 6, 1, 0x808000}}, 0);
  damaged.resize(damaged.size() + 5);  // a cut record after the whole one
  Folder.Write("KIDKB.DAT", damaged);
  // The file itself must stay writable for any user: saving over it is still expected to work when
  // the folder takes no new files.
  std::filesystem::permissions(Folder.File("KIDKB.DAT"), std::filesystem::perms(0666));
  // A folder that takes no new file (for an ordinary user: the tests may run
  // as root), beside a cache folder for the save's journal.
  const std::filesystem::path cache = Folder.File("cache");
  std::filesystem::create_directory(cache);
  // Permission bits do not hold root back. As root the test therefore gives both folders to an
  // ordinary user and acts as that user from before the program starts.
  const bool root = ::geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  if (root) {
    ASSERT_EQ(::chown(cache.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(Folder.Path().c_str(), kNobody, kNobody), 0);
  }
  // Without write permission on the folder, not even its owner can create a file in it, so the
  // backup must fail. This and the changes of owner come before the switch of user, which gives up
  // the right to make them.
  std::filesystem::permissions(Folder.Path(), std::filesystem::perms(0555));
  ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  if (root) {
    // Only the effective user changes. The real user stays root, which is what allows the switch
    // back at the end.
    ASSERT_EQ(::seteuid(kNobody), 0);
  }

  std::vector<std::string> boxes;
  Start([&](TApplication& app) {
    app.OnMessageBox = [&](TMessageForm& box) {
      boxes.push_back(box.Text());
      Backend.PushKeyStrokeFirst(VK_RETURN, box.BackendWindow());
    };
  });
  bool nameEntryAfterTheBox = false;
  // No input is given at all. The one call only looks at the moment when the program first waits:
  // exactly one box has been shown and the name entry is already open.
  Backend.SetInputSource([&](THeadlessBackend&) {
    nameEntryAfterTheBox = boxes.size() == 1 && LoginF->Visible();
    return false;
  });
  Program->Run();
  // Saving with nothing changed must not touch the file, so even the five extra bytes are still
  // there.
  MainF->SaveRosterNow();
  const bool untouchedUnchanged = Folder.Read("KIDKB.DAT") == damaged;
  // A change (ANI's right answer) is saved over it.
  MainF->Roster->Items(0).Correct = 7;
  MainF->SaveRosterNow();
  // The results are kept in locals and checked only after the user, the environment and the
  // folder's permissions have been restored.
  const std::vector<std::uint8_t> saved = Folder.Read("KIDKB.DAT");
  const bool backupMade = Folder.Exists("KIDKB.DAT.bak1");

  if (root) {
    // The switch back comes before the permissions are changed, while the rights of root are
    // needed for nothing else in between.
    ASSERT_EQ(::seteuid(0), 0);
  }
  ::unsetenv("XDG_CACHE_HOME");
  // Entries of the folder can be removed again only once it is writable.
  std::filesystem::permissions(Folder.Path(), std::filesystem::perms(0755));
  EXPECT_EQ(boxes, std::vector<std::string>{"Berkas nilai KIDKB.DAT rusak atau tidak dapat dibaca. "
                                            "Berkas lama tidak dapat disimpan sebagai cadangan."});
  EXPECT_TRUE(nameEntryAfterTheBox);
  EXPECT_FALSE(backupMade);
  EXPECT_TRUE(untouchedUnchanged) << "nothing changed: the file stays";
  // Correct has gone from 6 to 7, and the five bytes of the cut record are no longer in the file.
  EXPECT_EQ(saved, e2e::RosterBytes({{"ANI", 12, 7, 1, 0x808000}}, 0)) << "saved all the same, every whole record";
}
