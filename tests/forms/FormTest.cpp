// Forms: geometry, showing and modal showing, closing, activation, keys,
// painting of windows drawn by the display layer.
#include "ComCtrls.h"
#include "FormsFixture.h"
#include "StdCtrls.h"

namespace {

using FormTest = FormsTest;

TEST_F(FormTest, GeometryFramedAndBorderlessCentredOnTheDesktop) {
  struct TCase {
    TBorderStyle border;
    int clientWidth, clientHeight;
    int width, height, left, top;
    TPoint clientOrigin;
  };
  // A frame adds 8 to the width and 28 to the height. For the first row, left is (1280 - 408) / 2
  // = 436 and top is (1024 - 345) / 2 = 339, rounded down; the client area starts 4 further right
  // and 24 further down, at (440, 363). Without a frame the outer and client sizes and origins are
  // the same.
  const TCase cases[] = {
      // 400 x 317 framed: outer 408 x 345, centred on 1280 x 1024.
      {bsDialog, 400, 317, 408, 345, 436, 339, {440, 363}},
      {bsDialog, 400, 300, 408, 328, 436, 348, {440, 372}},
      {bsNone, 314, 353, 314, 353, 483, 335, {483, 335}},
      {bsNone, 294, 98, 294, 98, 493, 463, {493, 463}},
  };
  for (const TCase& c : cases) {
    TForm form;
    form.SetBorderStyle(c.border);
    form.SetClientSize(c.clientWidth, c.clientHeight);
    form.SetPosition(poScreenCenter);
    form.Show();
    SCOPED_TRACE(c.clientWidth);
    EXPECT_EQ(form.Width(), c.width);
    EXPECT_EQ(form.Height(), c.height);
    EXPECT_EQ(form.Left(), c.left);
    EXPECT_EQ(form.Top(), c.top);
    EXPECT_EQ(form.ClientOrigin(), c.clientOrigin);
    const auto* window = Backend.Window(form.BackendWindow());
    // The backend's window stands where the client area does, not at the outer corner of the
    // frame.
    EXPECT_EQ(TPoint({window->X, window->Y}), c.clientOrigin);
    EXPECT_EQ(window->Options.Framed, c.border != bsNone);
    EXPECT_EQ(window->Presented().Width, c.clientWidth);
    if (c.border == bsDialog) {
      // The game window's way of finding its client area on the screen.
      EXPECT_EQ(form.Left() + form.Width() - form.ClientWidth() - 4, c.clientOrigin.X);
      // For the first row: 339 + 345 - 317 - 4 = 363. Taking off the bottom border of 4 leaves the
      // 24 rows above the client area.
      EXPECT_EQ(form.Top() + form.Height() - form.ClientHeight() - 4, c.clientOrigin.Y);
    }
  }
}

// The form is never shown here: its window can be asked for, and carries the settings, before
// that.
TEST_F(FormTest, WindowSettingsReachTheBackend) {
  TForm form;
  form.SetCaption("Numbrina for Windows : Kali - Bagi");
  form.SetFormStyle(fsStayOnTop);
  form.SetCursor(crNone);
  const auto* window = Backend.Window(form.BackendWindow());
  EXPECT_EQ(window->Options.Title, "Numbrina for Windows : Kali - Bagi");
  EXPECT_TRUE(window->Options.StayOnTop);
  EXPECT_EQ(window->Cursor, TCursorShape::None);
}

TEST_F(FormTest, ModalFormsNestAndOtherFormsGetNoInputMeanwhile) {
  std::vector<std::string> log;
  TForm* mainBase = nullptr;
  App.CreateForm(mainBase);  // the main form
  TLogForm first(log, "first");
  TLogForm second(log, "second");
  mainBase->OnKeyDown = [&](std::uint16_t& key, TShiftState) { log.push_back("main key " + std::to_string(key)); };
  first.OnKeyDown = [&](std::uint16_t& key, TShiftState) {
    log.push_back("first key " + std::to_string(key));
    if (key == VK_RETURN) {
      // This call stays inside the key handler until second closes, so two modal loops are then
      // nested and the line after it is logged only at the end of the inner one.
      TModalResult result = second.ShowModal();
      log.push_back("second returned " + std::to_string(result));
    }
  };
  second.OnKeyDown = [&](std::uint16_t& key, TShiftState) {
    log.push_back("second key " + std::to_string(key));
    if (key == VK_ESCAPE) second.Close();
  };
  Then([&] {
    // Drops what showing the forms has logged, so the comparison starts with the first key.
    log.clear();
    Backend.PushKeyDown('X', {}, mainBase->BackendWindow());  // dropped: first is modal
    Backend.PushKeyDown(VK_RETURN, {}, first.BackendWindow());
  });
  Then([&] {
    Backend.PushKeyDown('Y', {}, first.BackendWindow());  // dropped: second is modal now
    Backend.PushKeyDown(VK_ESCAPE, {}, second.BackendWindow());
  });
  // The handler of first does nothing but log this key. Its entry proves that first gets input
  // again once second is gone.
  Then([&] { Backend.PushKeyDown(VK_ESCAPE, {}, first.BackendWindow()); });
  // Called from a step, not from a handler of the form, and it ends the outer modal loop just the
  // same.
  Then([&] { first.Close(); });
  // App.Run shows the main form, and this handler then holds it inside a modal loop, where the
  // steps are played.
  mainBase->OnShow = [&] {
    TModalResult result = first.ShowModal();
    log.push_back("first returned " + std::to_string(result));
  };
  App.Run();
  // The keys 'X' and 'Y' are missing, as both were sent to a form under a modal one. The order at
  // the end of second matters too: its close handler runs, ShowModal returns 2 to the caller, and
  // only then do the forms change activation.
  EXPECT_EQ(log, (std::vector<std::string>{"first key 13", "second.show", "first.deactivate", "second.activate",
                                           "second key 27", "second.close", "second returned 2",
                                           "second.deactivate", "first.activate", "first key 27", "first.close",
                                           "first returned 2", "first.deactivate"}));
  EXPECT_FALSE(first.Visible());
  EXPECT_FALSE(second.Visible());
  EXPECT_TRUE(mainBase->Visible());
}

// Close on a modal form only asks for the closing: the key handler runs to its end first, and
// OnClose comes after it.
TEST_F(FormTest, ModalCloseHandlerRunsAfterTheHandlerThatClosedAndMayRefuse) {
  std::vector<std::string> log;
  TForm* main = nullptr;
  App.CreateForm(main);
  TForm dialog;
  int closes = 0;
  dialog.OnClose = [&](TCloseAction& action) {
    log.push_back("close handler");
    // The first request is refused: caNone keeps the form visible and its modal loop running, so a
    // second key is needed to get out.
    if (++closes == 1) action = caNone;
  };
  dialog.OnKeyDown = [&](std::uint16_t&, TShiftState) {
    dialog.Close();
    log.push_back("rest of key handler");
  };
  main->OnShow = [&] {
    dialog.ShowModal();
    log.push_back("modal returned");
  };
  Then([&] { Stroke(dialog, 'A'); });
  // The form must still be there after the refusal; the second key then closes it for good.
  Then([&] {
    EXPECT_TRUE(dialog.Visible());
    Stroke(dialog, 'B');
  });
  App.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"rest of key handler", "close handler", "rest of key handler",
                                           "close handler", "modal returned"}));
}

TEST_F(FormTest, TerminateEndsModalLoopsAndRun) {
  // A name-entry screen closed without a name: its close handler terminates.
  std::vector<std::string> log;
  TForm* main = nullptr;
  App.CreateForm(main);
  TForm login;
  // The close handler leaves the action as it is, so the form is hidden as well as the program
  // ended.
  login.OnClose = [&](TCloseAction&) { App.Terminate(); };
  main->OnShow = [&] {
    login.ShowModal();
    // Runs after ShowModal has returned, so the entry shows both that the loop ended and that the
    // program already counted as terminated by then.
    log.push_back(App.Terminated() ? "terminated" : "running");
  };
  Then([&] { Backend.PushKeyDown(VK_F4, {false, false, true}, login.BackendWindow()); });  // Alt+F4
  App.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"terminated"}));
  // Halted would mean that the steps ran out with the program still going; here it ended by
  // itself.
  EXPECT_FALSE(App.Halted());
  EXPECT_FALSE(login.Visible());
}

TEST_F(FormTest, HidingTheActiveFormGivesTheFocusBackToTheFormUnderIt) {
  TForm* main = nullptr;
  App.CreateForm(main);
  TForm wait;
  // Show and Hide each end their step, because the change of focus is looked at only after the
  // program has handled it.
  Then([&] {
    EXPECT_TRUE(main->Active());
    wait.Show();
  });
  Then([&] {
    EXPECT_TRUE(wait.Active());
    EXPECT_FALSE(main->Active());
    wait.Hide();
  });
  Then([&] {
    EXPECT_FALSE(wait.Active());
    EXPECT_TRUE(main->Active());
    EXPECT_EQ(Backend.FocusedWindow(), main->BackendWindow());
  });
  App.Run();
  // All three steps have run, so none of the checks above was skipped.
  EXPECT_EQ(Steps.size(), 0u);
}

TEST_F(FormTest, KeyPreviewRunsTheFormsHandlersBeforeTheFocusedControls) {
  std::vector<std::string> log;
  TForm* main = nullptr;
  App.CreateForm(main);
  TEdit edit(main);
  edit.OnKeyPress = [&](char& key) { log.push_back(std::string("edit press ") + key); };
  main->OnKeyDown = [&](std::uint16_t& key, TShiftState) {
    log.push_back("form down " + std::to_string(key));
    // Clearing the key here does not hold back the character: "form press z" still follows in the
    // log.
    if (key == 'Z') key = 0;
  };
  main->OnKeyPress = [&](char& key) {
    log.push_back(std::string("form press ") + key);
    // This is what keeps 'z' from the edit box: neither its handler nor its text gets a character
    // that the form has set to 0.
    if (key == 'z') key = 0;
  };
  main->KeyPreview = true;
  Then([&] {
    Stroke(*main, 'A');
    Stroke(*main, 'Z');
  });
  Then([&] {
    // Switched in a later step because the strokes above are only queued when pushed; in the same
    // step the change would already apply to 'A' and 'Z'.
    main->KeyPreview = false;
    Stroke(*main, 'B');
  });
  App.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"form down 65", "form press a", "edit press a", "form down 90",
                                           "form press z", "edit press b"}));
  // Both letters are in the text: 'a' passed the form's handlers, and 'b' went to the box without
  // them.
  EXPECT_EQ(edit.Text(), "ab");
}

TEST_F(FormTest, SystemCloseCommandsCloseTheForm) {
  TForm* main = nullptr;
  App.CreateForm(main);
  TForm other;
  int closes = 0;
  other.OnClose = [&](TCloseAction&) { ++closes; };
  Then([&] { other.Show(); });
  // Without a window the key goes to the active form, which is other, since it was shown last.
  Then([&] { Backend.PushKeyDown(VK_F4, {false, false, true}); });
  Then([&] {
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(other.Visible());
    // Closing only hid the form, so the same one can be shown again and closed the second way.
    other.Show();
  });
  Then([&] { Backend.PushClose(other.BackendWindow()); });
  // Sent to the main form on purpose: had F4 alone closed it, the program would have terminated.
  Then([&] { Backend.PushKeyDown(VK_F4, {}, main->BackendWindow()); });  // F4 alone is a key
  App.Run();
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(App.Terminated());
}

TEST_F(FormTest, WindowDrawnByTheDisplayKeepsItsPictureButItsStatusBarIsRepainted) {
  TForm* main = nullptr;
  App.CreateForm(main);
  main->SetClientSize(40, 30);
  main->SetColor(clBtnFace);
  TStatusBar bar(main);
  bar.AddPanel("x", 20, taCenter);
  main->Show();
  App.ProcessMessages();
  // The status bar is 19 rows high and covers rows 11 to 29, which leaves rows 0 to 10 for the
  // display layer.
  EXPECT_EQ(main->CoveredClientRects(), (std::vector<TRect>{{0, 11, 40, 30}}));

  // The display layer draws a red frame and says so.
  const std::uint32_t red = ColorToPixel(clRed);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 40; ++x) main->ClientPixels().At(x, y) = red;
  // Presents the drawn pixels at once: the red is there below without a call to ProcessMessages.
  main->ClientPixelsChanged();
  const auto* window = Backend.Window(main->BackendWindow());
  EXPECT_EQ(window->Presented().At(5, 5), red);
  // Counts only what the display layer presents; the form's own painting before it is not
  // included.
  EXPECT_EQ(window->PacedPresentCount, 1);

  // A change of a control repaints the controls only.
  bar.Panel(0).Text = "y";
  App.ProcessMessages();
  EXPECT_EQ(window->Presented().At(5, 5), red);
  // Exposure brings the background back once.
  TBackendEvent expose;
  expose.Kind = TEventKind::Expose;
  expose.Window = main->BackendWindow();
  Backend.PushEvent(expose);
  App.ProcessMessages();
  // The red is gone because the exposure repaints the whole client area, not just the controls as
  // the change of text did.
  EXPECT_EQ(window->Presented().At(5, 5), ColorToPixel(clBtnFace));
}

// Frames drawn by the display layer are presented without a copy: the
// presented frame must stay as it was while the next one is drawn, and every
// frame must hold what the one before held wherever it was not drawn over,
// the status bar included (repainted with a frame, then kept).
TEST_F(FormTest, EachFrameOfTheDisplayStaysPresentedWhileTheNextIsDrawnOverIt) {
  TForm* main = nullptr;
  App.CreateForm(main);
  main->SetClientSize(40, 30);
  TStatusBar bar(main);
  bar.AddPanel("x", 20, taCenter);
  main->Show();
  App.ProcessMessages();
  const auto* window = Backend.Window(main->BackendWindow());
  constexpr int kBarTop = 11;
  // Writes colour over area as a copy of the display layer does (every pixel
  // not under the status bar; whole: through the plain client pixels).
  const auto frame = [&](const TRect& area, std::uint32_t colour, bool whole) {
    // The plain client pixels can be read and written anywhere. The other call names the area
    // about to be drawn, and what lies outside it must still be the frame before.
    TPixelImage& pixels = whole ? main->ClientPixels() : main->ClientPixelsToOverwrite(area);
    // A copy on purpose, as a reference would change along with the window and the comparison
    // below would prove nothing.
    const TPixelImage presented = window->Presented();
    // The area may reach past the window and is clipped to it: {-4, -2, 44, 34} becomes columns 0
    // to 39 and rows 0 to 10.
    for (int y = std::max(area.Top, 0); y < std::min(area.Bottom, kBarTop); ++y)
      for (int x = std::max(area.Left, 0); x < std::min(area.Right, 40); ++x) pixels.At(x, y) = colour;
    EXPECT_EQ(window->Presented().Pixels, presented.Pixels) << "shown before it was presented";
    main->ClientPixelsChanged();
  };
  const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, yellow = 0xFFFF00;
  frame({0, 0, 40, kBarTop}, red, true);
  // Kept as a copy, since later frames replace what the window shows.
  const TPixelImage withX = window->Presented();
  bar.Panel(0).Text = "y";  // repainted with the next frame
  frame({-4, -2, 44, kBarTop}, red, false);
  const TPixelImage withY = window->Presented();
  // Over the whole window, as the game's copies are: the status bar is left alone.
  frame({-4, -2, 44, 34}, green, false);
  // Only 10 x 3 pixels are drawn, so the green around them has to be carried over from the frame
  // presented before.
  frame({10, 2, 20, 5}, blue, false);
  frame({0, 0, 1, 1}, yellow, true);

  const TPixelImage& last = window->Presented();
  ASSERT_EQ(last.Width, 40);
  // If both texts looked alike, the check of the bar's rows could not tell the old bar from the
  // new one.
  ASSERT_NE(withX.Pixels, withY.Pixels) << "the status bar changed";
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // The latest drawing wins: the bar's rows stay as they were with "y", the corner is yellow
      // from the last frame, the small area is blue, and the rest is green, which covered both red
      // frames.
      const std::uint32_t expected = y >= kBarTop                              ? withY.At(x, y)
                                     : x == 0 && y == 0                        ? yellow
                                     : x >= 10 && x < 20 && y >= 2 && y < 5 ? blue
                                                                              : green;
      ASSERT_EQ(last.At(x, y), expected) << x << "," << y;
    }
  EXPECT_EQ(main->Canvas().Pixels(15, 3), PixelToColor(blue)) << "the canvas reads the frame presented";
  // One for each call of frame; the bar's new text went out with the second and added none of its
  // own.
  EXPECT_EQ(window->PacedPresentCount, 5);
}

}  // namespace
