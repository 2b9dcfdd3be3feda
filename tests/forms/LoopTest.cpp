// The message loop: idle hook, pending messages, timers, errors in handlers,
// posted calls and the end of a run.
#include <stdexcept>
#include <thread>

#include "ExtCtrls.h"
#include "FormsFixture.h"
#include "SysUtils.h"

namespace {

using LoopTest = FormsTest;

// The hook is called until allowed cycles are used up or it says done, whichever comes first: 5
// allowed and done on call 2 give 2 calls, while 0 allowed gives none.
struct IdleCase {
  int allowed;
  int doneAfter;  // the hook says done on this call (0: never)
  int expectedCalls;
};
class IdleTest : public FormsTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTest, HookIsCalledAgainWhileNotDoneWithinTheAllowedCycles) {
  IdleCase c = GetParam();
  TForm* main = nullptr;
  App.CreateForm(main);
  int calls = 0;
  App.OnIdle = [&](bool& done) {
    ++calls;
    // calls has already been raised, so it is 1 on the first call and a doneAfter of 0 never
    // matches.
    done = calls == c.doneAfter;
  };
  Then([&] { Backend.AllowIdleCycles(c.allowed); });
  // The loop asks for this step only once it has run dry again, so the idle calls allowed by the
  // step before are over by now.
  Then([&] {
    EXPECT_EQ(calls, c.expectedCalls);
    // Cycles left over when the hook said done have lapsed.
    EXPECT_EQ(Backend.IdleCyclesLeft(), 0);
  });
  App.Run();
  // Counted again after the run, because ending it must not call the hook once more.
  EXPECT_EQ(calls, c.expectedCalls);
}
INSTANTIATE_TEST_SUITE_P(Cycles, IdleTest,
                         ::testing::Values(IdleCase{5, 0, 5}, IdleCase{5, 2, 2}, IdleCase{1, 0, 1},
                                           IdleCase{0, 0, 0}));

TEST_F(LoopTest, ProcessMessagesInsideAHandlerRunsPendingMessagesWithoutIdleOrWaiting) {
  TForm* main = nullptr;
  App.CreateForm(main);
  std::vector<std::string> log;
  int idleCalls = 0;
  App.OnIdle = [&](bool& done) {
    ++idleCalls;
    done = false;
  };
  main->OnKeyDown = [&](std::uint16_t& key, TShiftState) {
    log.push_back("down " + std::to_string(key));
    if (key == 'A') {
      int sourceCallsBefore = SourceCalls;
      Backend.AllowIdleCycles(3);
      App.ProcessMessages();
      // An unchanged count shows that ProcessMessages returned without asking the input source,
      // which would have run the next script step inside the handler.
      EXPECT_EQ(SourceCalls, sourceCallsBefore);
      log.push_back("A done");
    }
  };
  // Both keys are pushed in one step, so B is still pending when A's handler runs; B is then
  // handled inside A, which puts "down 66" before "A done".
  Then([&] {
    Backend.PushKeyDown('A', {}, main->BackendWindow());
    Backend.PushKeyDown('B', {}, main->BackendWindow());
  });
  App.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"down 65", "down 66", "A done"}));
  // The cycles allowed inside the handler run afterwards, from the loop.
  EXPECT_EQ(idleCalls, 3);
}

TEST_F(LoopTest, TimersFireOnTheVirtualClockOnceWhenDue) {
  TForm* main = nullptr;
  App.CreateForm(main);
  TTimer timer(main);
  timer.SetInterval(10);
  int ticks = 0;
  timer.OnTimer = [&] {
    ++ticks;
    App.ProcessMessages();  // a handler that lets messages run does not tick again
  };
  // Each entry is taken before its step moves the clock, so it shows the result of the steps
  // before: 0 at the start, 0 at 9 ms, 1 at 10 ms, 2 at 110 ms, 3 at 120 ms, and still 3 after 50
  // ms with the timer off.
  std::vector<int> seen;
  auto advance = [&](std::uint64_t ms) {
    // ms is copied because the step runs later, from App.Run, when the parameter of advance is
    // gone.
    Then([&, ms] {
      seen.push_back(ticks);
      Backend.AdvanceClock(ms);
    });
  };
  advance(9);    // 9 ms: not yet
  advance(1);    // 10 ms: one tick
  advance(100);  // long overdue: still one tick, then every 10 ms from now
  advance(10);
  Then([&] {
    seen.push_back(ticks);
    timer.SetEnabled(false);
    Backend.AdvanceClock(50);
  });
  Then([&] { seen.push_back(ticks); });
  App.Run();
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 2, 3, 3}));
}

TEST_F(LoopTest, ErrorLeavingAHandlerShowsOneBoxSkipsTheRestAndTheProgramGoesOn) {
  TForm* main = nullptr;
  App.CreateForm(main);
  std::vector<std::string> log;
  main->OnKeyDown = [&](std::uint16_t& key, TShiftState) {
    log.push_back("start " + std::to_string(key));
    if (key == 'F') throw EFOpenError("BedRoom.jpg");
    if (key == 'S') throw std::runtime_error("plain failure");
    if (key == 'M') throw std::bad_alloc();
    log.push_back("end " + std::to_string(key));
  };
  main->OnKeyPress = [&](char& key) { log.push_back(std::string("press ") + key); };
  // All the strokes are queued at once, so the later ones get through only if the loop survives
  // each error; the fixture closes each box with Enter.
  Then([&] {
    Stroke(*main, 'F');
    Stroke(*main, 'S');
    Stroke(*main, 'M');
    Stroke(*main, 'G');
  });
  App.Run();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Cannot open file BedRoom.jpg", "plain failure", "Out of memory"}));
  // An error ends only the key-down handler: its "end" line is missing, but the key press of the
  // same stroke still arrives. Only G (71) logs both start and end.
  EXPECT_EQ(log, (std::vector<std::string>{"start 70", "press f", "start 83", "press s", "start 77", "press m",
                                           "start 71", "end 71", "press g"}));
  EXPECT_EQ(ShownBoxes[0].Type, mtError);
}

TEST_F(LoopTest, ErrorsInTimersIdleAndShowHandlersAreShownToo) {
  TForm* main = nullptr;
  App.CreateForm(main);
  TForm other;
  other.OnShow = [] { throw Exception("show failed"); };
  TTimer timer(main);
  timer.SetInterval(5);
  timer.OnTimer = [&] {
    // Must come before the throw, since nothing after it in the handler would run.
    timer.SetEnabled(false);
    throw Exception("timer failed");
  };
  bool idleThrew = false;
  App.OnIdle = [&](bool&) {
    if (!idleThrew) {
      // Set before the throw, so that a further idle call stays quiet and exactly one box is
      // expected from the hook.
      idleThrew = true;
      throw Exception("idle failed");
    }
  };
  // One step for each source of error: the next starts only when the loop is dry again, which
  // fixes the order of the boxes.
  Then([&] { Backend.AdvanceClock(5); });
  Then([&] { Backend.AllowIdleCycles(1); });
  Then([&] { other.Show(); });
  App.Run();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"timer failed", "idle failed", "show failed"}));
  // A failing show handler still shows the window.
  EXPECT_TRUE(other.Visible());
  EXPECT_TRUE(Backend.Window(other.BackendWindow())->Visible);
}

TEST_F(LoopTest, PostedCallsFromAnotherThreadRunOnTheLoop) {
  TForm* main = nullptr;
  App.CreateForm(main);
  std::thread::id ranOn;
  Then([&] {
    std::thread poster([&] { App.Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining inside the step means the call has been posted, and the poster has ended, before the
    // loop goes on. ranOn starts as the id of no thread, so the final check also fails if the call
    // never runs.
    poster.join();
  });
  App.Run();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(LoopTest, ClosingTheMainFormEndsRunUnlessItsCloseHandlerRefusesOrFails) {
  TForm* main = nullptr;
  App.CreateForm(main);
  int attempts = 0;
  // Close 1 is refused without a box, close 2 fails with one, and close 3 leaves the action alone
  // and goes through. Each later step first checks that the close before it left the program
  // running.
  main->OnClose = [&](TCloseAction& action) {
    ++attempts;
    if (attempts == 1) action = caNone;
    if (attempts == 2) throw EFCreateError("KIDKB.DAT");
  };
  Then([&] { Backend.PushClose(main->BackendWindow()); });
  Then([&] {
    EXPECT_FALSE(App.Terminated());
    Backend.PushClose(main->BackendWindow());
  });
  Then([&] {
    EXPECT_FALSE(App.Terminated());
    EXPECT_TRUE(main->Visible());
    Backend.PushClose(main->BackendWindow());
  });
  App.Run();
  EXPECT_EQ(attempts, 3);
  EXPECT_TRUE(App.Terminated());
  // Not halted means that the run ended through the close and not because the script ran out of
  // steps.
  EXPECT_FALSE(App.Halted());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Cannot create file KIDKB.DAT"}));
}

// No steps are queued, so the input source reports the end the first time it is asked, which
// happens while ShowModal is still waiting inside the main form's show handler.
TEST_F(LoopTest, EndOfScriptUnwindsNestedModalLoopsWithoutClosingAnything) {
  TForm* main = nullptr;
  App.CreateForm(main);
  TForm dialog;
  std::vector<std::string> log;
  main->OnShow = [&] {
    log.push_back("main shown");
    dialog.ShowModal();
    log.push_back("after modal");  // never: the run is over
  };
  main->OnClose = [&](TCloseAction&) { log.push_back("main closed"); };
  dialog.OnClose = [&](TCloseAction&) { log.push_back("dialog closed"); };
  App.Run();
  EXPECT_TRUE(App.Halted());
  EXPECT_EQ(log, (std::vector<std::string>{"main shown"}));
  EXPECT_TRUE(dialog.Visible());
  EXPECT_TRUE(Backend.Window(dialog.BackendWindow())->Visible);
  // The modal state is given up as the loops unwind, even though the dialog itself stays visible.
  EXPECT_EQ(App.ModalForm(), nullptr);
}

}  // namespace
