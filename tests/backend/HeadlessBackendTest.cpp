// The headless backend: what a key stroke becomes, waiting and the input
// source, focus and screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessBackend.h"
#include "PngCodec.h"
#include "SysUtils.h"

namespace {

// The tests push keys, closes and focus changes into a backend without a screen and compare the
// events that come out, in order, with the expected list. Drain empties the queue, so a check made
// after it sees only what was caused since. Time moves when the test's input source advances the
// clock, which makes waits repeatable. Pictures are checked by saving them as PNG and loading them
// again, or by looking at the pixels the window presents.
std::vector<TBackendEvent> Drain(THeadlessBackend& backend) {
  std::vector<TBackendEvent> events;
  TBackendEvent event;
  while (backend.PollEvent(event)) events.push_back(event);
  return events;
}

TEST(HeadlessBackendTest, KeyStrokeIsKeyDownTypedCharacterAndKeyUp) {
  struct TCase {
    std::uint16_t key;
    TShiftState shift;
    char typed;  // 0: no character
  };
  // The shift state lists Shift, Ctrl and Alt in that order. A letter key types lower case unless
  // Shift is held, and with Ctrl or Alt the rows expect no character, leaving two events in place
  // of three.
  const TCase cases[] = {
      {'7', {}, '7'},
      {'B', {}, 'b'},
      {'B', {true, false, false}, 'B'},
      {VK_NUMPAD0 + 4, {}, '4'},
      {VK_RETURN, {}, 13},
      {VK_BACK, {}, 8},
      {VK_ESCAPE, {}, 27},
      {VK_SPACE, {}, ' '},
      {VK_LEFT, {}, 0},
      {VK_SHIFT, {true, false, false}, 0},
      {VK_F4, {false, false, true}, 0},
      {'C', {false, true, false}, 0},
  };
  // One backend serves all the rows, so each row must drain its own events before the next one
  // pushes more.
  THeadlessBackend backend;
  TBackendWindow window = backend.CreateWindow({});
  for (const TCase& c : cases) {
    backend.PushKeyStroke(c.key, c.shift, window);
    std::vector<TBackendEvent> events = Drain(backend);
    SCOPED_TRACE(c.key);
    // This has to stop the test on a wrong count, because front, back and index 1 below need the
    // events to be there.
    ASSERT_EQ(events.size(), c.typed ? 3u : 2u);
    EXPECT_EQ(events.front().Kind, TEventKind::KeyDown);
    EXPECT_EQ(events.front().Key, c.key);
    EXPECT_EQ(events.front().Shift, c.shift);
    EXPECT_EQ(events.back().Kind, TEventKind::KeyUp);
    if (c.typed) {
      EXPECT_EQ(events[1].Kind, TEventKind::Char);
      EXPECT_EQ(events[1].Char, c.typed);
    }
    for (const TBackendEvent& e : events) EXPECT_EQ(e.Window, window);
  }
}

TEST(HeadlessBackendTest, WaitingAsksTheInputSourceOnlyWhenNothingIsDueAndHaltsForGood) {
  THeadlessBackend backend;
  TBackendWindow window = backend.CreateWindow({});
  int asked = 0;
  bool more = true;
  // The counter and the answer are captured by reference: the test reads how often the source was
  // asked and later changes what it replies.
  backend.SetInputSource([&](THeadlessBackend& b) {
    ++asked;
    b.AdvanceClock(5);
    return more;
  });
  backend.PushClose(window);
  EXPECT_EQ(backend.WaitEvent(UINT64_MAX), TWaitResult::Ready);  // an event is pending
  // The close event must be gone, or the next wait would be ready because of it and prove nothing
  // about the timer.
  Drain(backend);
  EXPECT_EQ(backend.WaitEvent(0), TWaitResult::Ready);  // a timer is due
  EXPECT_EQ(asked, 0);

  backend.AllowIdleCycles(3);
  EXPECT_TRUE(backend.TakeIdleCycle());
  // One round of the source is enough to return: the clock stands at 5, well short of 100, and the
  // loop gets a chance to look again.
  EXPECT_EQ(backend.WaitEvent(100), TWaitResult::Ready);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(backend.TickCount(), 5u);
  EXPECT_FALSE(backend.TakeIdleCycle());  // the unused cycles lapsed with the wait

  more = false;
  // The source is asked a second time and answers false, which halts the backend.
  EXPECT_EQ(backend.WaitEvent(UINT64_MAX), TWaitResult::Halt);
  // A wait for 0 was ready earlier, but after the halt it no longer is, and the source is not
  // asked again: the count stays at 2.
  EXPECT_EQ(backend.WaitEvent(0), TWaitResult::Halt);
  EXPECT_EQ(asked, 2);
}

TEST(HeadlessBackendTest, WithoutAnInputSourceAWaitEndsTheRun) {
  THeadlessBackend backend;
  // With no source, nothing could ever end an endless wait, so it reports a halt where it would
  // otherwise hang.
  EXPECT_EQ(backend.WaitEvent(UINT64_MAX), TWaitResult::Halt);
}

TEST(HeadlessBackendTest, FocusMovesWithActivationAndHiding) {
  THeadlessBackend backend;
  TBackendWindow a = backend.CreateWindow({});
  TBackendWindow b = backend.CreateWindow({});
  backend.FocusWindow(a);  // hidden: no focus
  EXPECT_EQ(backend.FocusedWindow(), 0u);
  EXPECT_TRUE(Drain(backend).empty());
  // Showing a window does not activate it: the events expected below begin with the explicit focus
  // call for the first window.
  backend.ShowWindow(a, true);
  backend.ShowWindow(b, true);
  backend.FocusWindow(a);
  backend.FocusWindow(b);
  backend.ShowWindow(b, false);
  std::vector<std::pair<TEventKind, TBackendWindow>> seen;
  for (const TBackendEvent& e : Drain(backend)) seen.emplace_back(e.Kind, e.Window);
  // Moving the focus first deactivates the old window and then activates the new one. Hiding the
  // focused window deactivates it without handing the focus back to the other, although that one
  // is still visible.
  EXPECT_EQ(seen, (std::vector<std::pair<TEventKind, TBackendWindow>>{{TEventKind::Activate, a},
                                                                      {TEventKind::Deactivate, a},
                                                                      {TEventKind::Activate, b},
                                                                      {TEventKind::Deactivate, b}}));
  EXPECT_EQ(backend.FocusedWindow(), 0u);
  // Keys with no window named go to the focused one, here none.
  backend.PushKeyDown('A');
  EXPECT_EQ(Drain(backend).at(0).Window, 0u);
}

TEST(HeadlessBackendTest, AStrokePushedFirstComesBeforeThePendingEvents) {
  THeadlessBackend backend;
  // No windows are made here; 1 and 2 are just numbers that the queued events carry along.
  backend.PushKeyStroke('A', {}, 1);
  backend.PushKeyStrokeFirst('Y', 2);
  std::vector<std::pair<TBackendWindow, TEventKind>> seen;
  for (const TBackendEvent& e : Drain(backend)) seen.emplace_back(e.Window, e.Kind);
  // The stroke goes to the front as a whole. Putting its three events in front one by one in plain
  // order would have turned them round to key up, character, key down.
  EXPECT_EQ(seen, (std::vector<std::pair<TBackendWindow, TEventKind>>{{2, TEventKind::KeyDown},
                                                                      {2, TEventKind::Char},
                                                                      {2, TEventKind::KeyUp},
                                                                      {1, TEventKind::KeyDown},
                                                                      {1, TEventKind::Char},
                                                                      {1, TEventKind::KeyUp}}));
}

TEST(HeadlessBackendTest, ScreenshotIsThePresentedClientAreaOrBlackBeforeAnyPresent) {
  THeadlessBackend backend;
  TWindowOptions options;
  options.ClientWidth = 4;
  options.ClientHeight = 3;
  TBackendWindow window = backend.CreateWindow(options);
  std::string file = (std::filesystem::temp_directory_path() / "numbrina-headless-shot.png").string();

  // Nothing has been presented yet, but the picture already has the client size of 4 by 3.
  backend.SaveScreenshot(window, file);
  TPixelImage blank = LoadPng(file);
  EXPECT_EQ(blank.Width, 4);
  EXPECT_EQ(blank.Height, 3);
  EXPECT_EQ(blank.At(2, 2), 0u);

  TPixelImage client(4, 3, 0x336699);
  // One odd pixel away from the diagonal shows up swapped axes or flipped rows, and the three
  // different colour bytes of the fill show up swapped channels.
  client.At(1, 2) = 0xFF0000;
  backend.Present(window, client, false);
  backend.SaveScreenshot(window, file);
  TPixelImage shot = LoadPng(file);
  EXPECT_EQ(shot.Pixels, client.Pixels);
  EXPECT_THROW(backend.SaveScreenshot(window + 1, file), Exception);
}

// Pixels presented as kept are shown as they are, without a copy; a later
// plain presentation is a copy of its own, whatever becomes of the kept ones.
TEST(HeadlessBackendTest, KeptPixelsAreShownUntilTheNextPresentation) {
  THeadlessBackend backend;
  TWindowOptions options;
  options.ClientWidth = 2;
  options.ClientHeight = 1;
  TBackendWindow window = backend.CreateWindow(options);
  TPixelImage kept(2, 1, 0x112233);
  backend.PresentKept(window, kept, true);
  // Equal addresses prove that no copy was made, so the caller must keep these pixels alive until
  // something else is presented.
  EXPECT_EQ(&backend.Window(window)->Presented(), &kept);
  TPixelImage copied(2, 1, 0x445566);
  backend.Present(window, copied, false);
  // Both source pictures are changed after the second presentation; the window must still show
  // 0x445566 in both pixels.
  kept.At(0, 0) = 0;
  copied.At(0, 0) = 0;
  EXPECT_EQ(backend.Window(window)->Presented().Pixels, std::vector<std::uint32_t>(2, 0x445566));
  // Both ways of presenting are counted, but only the first call passed true and counts as paced.
  EXPECT_EQ(backend.Window(window)->PresentCount, 2);
  EXPECT_EQ(backend.Window(window)->PacedPresentCount, 1);
}

}  // namespace
