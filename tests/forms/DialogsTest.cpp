// Message boxes drawn by the forms layer: how they look and where they stand,
// and how the keyboard and the mouse answer them.
#include <optional>

#include "Dialogs.h"
#include "FormsFixture.h"
#include "SysUtils.h"

namespace {

// A main form whose Esc asks "Selesai bermain?" and keeps the answer; the
// boxes are left up for each test's keys and clicks.
class DialogsTest : public FormsTest {
 protected:
  TForm* Main = nullptr;
  // Empty until a box is answered: MessageDlg returns only when its box has closed, so a value
  // here also shows that the handler got past it.
  std::optional<TModalResult> Answer;
  // Esc asks with Yes as the default; D asks a question whose Yes loses
  // something, with No as the default.

  DialogsTest() {
    App.CreateForm(Main);
    // MessageDlg runs its own loop inside this handler. The steps go on being played there, which
    // is how a later step can answer the box.
    Main->OnKeyDown = [this](std::uint16_t& key, TShiftState) {
      if (key == VK_ESCAPE) Answer = MessageDlg("Selesai bermain?", mtConfirmation, mbYesNo, 0);
      if (key == 'D') Answer = MessageDlg("Keluar tanpa menyimpan?", mtConfirmation, mbYesNo, 0, mbNo);
    };
    App.OnMessageBox = [this](TMessageForm& box) { ShownBoxes.push_back({box.Text(), box.DlgType()}); };
  }

  // The centre in the box's client coordinates, as PushClick takes them. A box must be up, since
  // ShownMessageBox() is null otherwise; an index out of range throws.
  TPoint ButtonCentre(int index) const {
    const TRect r = ShownMessageBox()->Buttons().at(index)->BoundsRect();
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
};

TEST_F(DialogsTest, TheConfirmationIsAFramedWindowCentredAboveTheOthersWithIconTextAndButtons) {
  Then([this] { Stroke(*Main, VK_ESCAPE); });
  Then([this] {
    const TMessageForm* box = ShownMessageBox();
    // A failed ASSERT leaves only this step, not the test, and here it keeps the null box from
    // being used.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Caption(), "Konfirmasi");
    EXPECT_EQ(box->Text(), "Selesai bermain?");
    EXPECT_EQ(box->BorderStyle(), bsDialog);
    EXPECT_EQ(box->FormStyle(), fsStayOnTop);
    EXPECT_EQ(box->Left(), (THeadlessBackend::DesktopWidth - box->Width()) / 2);
    EXPECT_EQ(box->Top(), (THeadlessBackend::DesktopHeight - box->Height()) / 2);
    ASSERT_EQ(box->Buttons().size(), 2u);
    EXPECT_EQ(box->Buttons()[0]->Text(), "Ya");
    EXPECT_EQ(box->Buttons()[0]->Accelerator(), 'Y');
    EXPECT_EQ(box->Buttons()[1]->Text(), "Tidak");
    EXPECT_EQ(box->Buttons()[1]->Accelerator(), 'T');
    EXPECT_TRUE(box->Buttons()[0]->Focused() && box->Buttons()[0]->Default());
    EXPECT_EQ(Backend.FocusedWindow(), box->BackendWindow());
    EXPECT_TRUE(box->Active());

    // What the window shows: the icon at the top left, the text to its
    // right, the buttons centred below both.
    const auto* window = Backend.Window(box->BackendWindow());
    ASSERT_TRUE(window->Visible);
    const TPixelImage& shown = window->Presented();
    // The button, icon and text positions below are used as pixel positions, which needs an image
    // as wide as the client area.
    ASSERT_EQ(shown.Width, box->ClientWidth());
    const TRect icon = box->Icon.BoundsRect(), text = box->Message.BoundsRect();
    const TRect yes = box->Buttons()[0]->BoundsRect(), no = box->Buttons()[1]->BoundsRect();
    EXPECT_NE(shown.At((icon.Left + icon.Right) / 2, (icon.Top + icon.Bottom) / 2), ColorToPixel(clBtnFace));
    EXPECT_GT(text.Left, icon.Right);
    // Counts dark pixels: the mask tests the top bit of each colour channel, so 0x7F7F7F counts
    // and 0x800000 does not.
    int ink = 0;
    for (int y = text.Top; y < text.Bottom; ++y)
      for (int x = text.Left; x < text.Right; ++x) ink += (shown.At(x, y) & 0x808080) == 0;
    EXPECT_GT(ink, 20) << "the text is written";
    EXPECT_GT(yes.Top, std::max(icon.Bottom, text.Bottom));
    // Equal gaps: the space left of Yes must match the space right of No.
    EXPECT_EQ(yes.Left, box->ClientWidth() - no.Right) << "the buttons are centred";
    EXPECT_EQ(shown.At(yes.Left, yes.Top), ColorToPixel(clBlack)) << "the default button's frame";
  });
  // No step answers the box, so the run ends with it still up and Answer stays empty.
  App.Run();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Selesai bermain?"});
}

TEST_F(DialogsTest, KeysAndClicksAnswerTheConfirmation) {
  // In the shift states the first flag is Shift and the third is Alt. The letter for No is T, from
  // its label "Tidak", so 'N' is among the keys that do nothing; there the click on button 0 is
  // what closes the box.
  const struct {
    const char* name;
    std::vector<std::pair<std::uint16_t, TShiftState>> keys;
    int click;  // the button clicked after the keys, -1 for none
    TModalResult answer;
  } cases[] = {
      {"Enter presses the default", {{VK_RETURN, {}}}, -1, mrYes},
      {"Space presses the focused", {{VK_SPACE, {}}}, -1, mrYes},
      {"Esc", {{VK_ESCAPE, {}}}, -1, mrNo},
      {"Y", {{'Y', {}}}, -1, mrYes},
      {"T", {{'T', {}}}, -1, mrNo},
      {"Alt+T", {{'T', {false, false, true}}}, -1, mrNo},
      {"Tab then Enter", {{VK_TAB, {}}, {VK_RETURN, {}}}, -1, mrNo},
      {"Tab twice comes back", {{VK_TAB, {}}, {VK_TAB, {}}, {VK_RETURN, {}}}, -1, mrYes},
      {"Shift+Tab", {{VK_TAB, {true, false, false}}, {VK_RETURN, {}}}, -1, mrNo},
      {"Right then Enter", {{VK_RIGHT, {}}, {VK_RETURN, {}}}, -1, mrNo},
      {"Right, Left, Enter", {{VK_RIGHT, {}}, {VK_LEFT, {}}, {VK_RETURN, {}}}, -1, mrYes},
      {"Alt+F4 counts as No", {{VK_F4, {false, false, true}}}, -1, mrNo},
      {"other keys do nothing", {{'A', {}}, {'N', {}}, {VK_UP, {}}}, 0, mrYes},
      {"a click on Yes", {}, 0, mrYes},
      {"a click on No", {}, 1, mrNo},
      {"a click after Tab", {{VK_TAB, {}}}, 0, mrYes},
  };
  // Counts the cases that got as far as their checks; a run that ended early would otherwise pass
  // with some cases untested.
  int checked = 0;
  for (const auto& c : cases) {
    // Three steps for a case: open the box, answer it, look at the outcome. The opening needs its
    // own step because the box does not exist until the Esc has been handled.
    Then([this] {
      // Without this, the answer of the case before could pass for this one's.
      Answer.reset();
      Stroke(*Main, VK_ESCAPE);
    });
    Then([&] {
      SCOPED_TRACE(c.name);
      ASSERT_NE(ShownMessageBox(), nullptr);
      // Keys go where the focus is: the box.
      for (const auto& [key, shift] : c.keys) Backend.PushKeyStroke(key, shift);
      if (c.click >= 0) {
        // The keys above are only queued so far, so the box is still up and its button can be
        // measured even when a key is about to change the focus.
        const TPoint at = ButtonCentre(c.click);
        Backend.PushClick(ShownMessageBox()->BackendWindow(), at.X, at.Y);
      }
    });
    Then([&] {
      SCOPED_TRACE(c.name);
      ++checked;
      EXPECT_EQ(ShownMessageBox(), nullptr);
      // Compared as an optional, so a box that never returned an answer fails the check instead of
      // reading an empty value.
      EXPECT_EQ(Answer, std::optional<TModalResult>(c.answer));
      EXPECT_EQ(Backend.FocusedWindow(), Main->BackendWindow()) << "the focus goes back";
    });
  }
  App.Run();
  EXPECT_EQ(checked, static_cast<int>(std::size(cases)));
}

TEST_F(DialogsTest, AQuestionWithNoAsItsDefaultTakesOnlyAChosenYes) {
  const struct {
    const char* name;
    std::vector<std::uint16_t> keys;
    TModalResult answer;
  } cases[] = {
      {"Enter", {VK_RETURN}, mrNo},          {"Enter twice", {VK_RETURN, VK_RETURN}, mrNo},
      {"Space", {VK_SPACE}, mrNo},           {"Esc", {VK_ESCAPE}, mrNo},
      {"Y", {'Y'}, mrYes},                   {"Left then Enter", {VK_LEFT, VK_RETURN}, mrYes},
  };
  int checked = 0;
  for (const auto& c : cases) {
    Then([this] {
      Answer.reset();
      Stroke(*Main, 'D');
    });
    Then([&] {
      SCOPED_TRACE(c.name);
      const TMessageForm* box = ShownMessageBox();
      ASSERT_NE(box, nullptr);
      // Both halves matter: Yes must be neither the default nor focused, or a careless Enter or
      // Space could choose it.
      EXPECT_FALSE(box->Buttons()[0]->Default() || box->Buttons()[0]->Focused());
      EXPECT_TRUE(box->Buttons()[1]->Default() && box->Buttons()[1]->Focused());
      for (std::uint16_t key : c.keys) Backend.PushKeyStroke(key);
    });
    Then([&] {
      SCOPED_TRACE(c.name);
      ++checked;
      EXPECT_EQ(ShownMessageBox(), nullptr);
      EXPECT_EQ(Answer, std::optional<TModalResult>(c.answer));
    });
  }
  App.Run();
  EXPECT_EQ(checked, static_cast<int>(std::size(cases)));
}

TEST_F(DialogsTest, OtherWindowsGetNoInputWhileTheBoxIsUp) {
  int mainKeys = 0;
  Main->OnKeyPress = [&](char&) { ++mainKeys; };
  Then([this] { Stroke(*Main, VK_ESCAPE); });
  // Sent to the main form's window by name, in a step after the box has opened; otherwise it could
  // arrive before there was a box to hold it back.
  Then([this] { Stroke(*Main, 'A'); });
  Then([this] {
    EXPECT_NE(ShownMessageBox(), nullptr);
    // No window is given, so the stroke goes to the focused one, the box, and answers No.
    Backend.PushKeyStroke('T');
  });
  Then([this] { Stroke(*Main, 'B'); });
  App.Run();
  EXPECT_EQ(Answer, std::optional<TModalResult>(mrNo));
  EXPECT_EQ(mainKeys, 1) << "only B: what came while the box was up went nowhere";
}

// The same allowance of three idle cycles is given under each kind of box: idleCalls stays 0 under
// the error box and becomes 1 under the confirmation.
TEST_F(DialogsTest, TheErrorBoxHoldsTheIdleHookTheConfirmationDoesNot) {
  int idleCalls = 0;
  App.OnIdle = [&](bool& done) {
    ++idleCalls;
    done = true;
  };
  // An exception that leaves a handler does not end the program: it is caught and shown as an
  // error box, with the program's title and a single OK button.
  Main->OnKeyPress = [](char& key) {
    if (key == 'E') throw EFOpenError("BedRoom.jpg");
  };
  TModalResult noticeResult = mrNone;
  // The notice is opened on key up, so that step can send a lone release without setting off the
  // key down handler.
  Main->OnKeyUp = [&](std::uint16_t& key, TShiftState) {
    if (key == 'I') noticeResult = MessageDlg("Catatan", mtInformation, mbOK);
  };
  Then([this] { Backend.PushChar('E', Main->BackendWindow()); });
  Then([&] {
    const TMessageForm* box = ShownMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Caption(), App.Title);
    EXPECT_EQ(box->Text(), "Cannot open file BedRoom.jpg");
    EXPECT_EQ(box->DlgType(), mtError);
    ASSERT_EQ(box->Buttons().size(), 1u);
    EXPECT_EQ(box->Buttons()[0]->Text(), "OK");
    Backend.AllowIdleCycles(3);
  });
  Then([&] {
    // Checked one step after the cycles were allowed, so they have had their chance to run.
    EXPECT_EQ(idleCalls, 0);
    Backend.PushKeyStroke(VK_ESCAPE);  // closes the error box
  });
  Then([&] {
    EXPECT_EQ(ShownMessageBox(), nullptr);
    Stroke(*Main, VK_ESCAPE);
  });
  Then([&] { Backend.AllowIdleCycles(3); });
  Then([&] {
    // Three cycles but one call: the hook sets done, which ends the idle work, and the other
    // cycles lapse.
    EXPECT_EQ(idleCalls, 1) << "the hook runs under the confirmation (and says it is done)";
    Backend.PushKeyStroke('Y');
  });
  Then([&] { Backend.PushKeyUp('I', {}, Main->BackendWindow()); });
  Then([&] {
    ASSERT_NE(ShownMessageBox(), nullptr);
    EXPECT_EQ(ShownMessageBox()->Caption(), "Informasi");
    Backend.PushKeyStroke(VK_RETURN);
  });
  App.Run();
  EXPECT_EQ(Answer, std::optional<TModalResult>(mrYes));
  EXPECT_EQ(noticeResult, mrOk);
}

TEST_F(DialogsTest, ALongTextIsWrappedAndTheBoxGrowsWithIt) {
  const std::string words = "Nilai tidak tersimpan karena berkasnya tidak dapat ditulis. Keluar tanpa menyimpan?";
  TMessageForm one("Confirm", "Selesai bermain?", mtConfirmation, mbYesNo);
  // The long text is doubled so that it needs at least three lines even at the greatest width.
  TMessageForm two("Confirm", words + " " + words, mtConfirmation, mbYesNo);
  TMessageForm plain("Numbrina", "OK?", mtCustom, mbOK);
  const int shortWidth = one.ClientWidth();
  EXPECT_EQ(one.Message.Lines().size(), 1u);
  EXPECT_GE(two.Message.Lines().size(), 3u);
  EXPECT_GT(two.ClientWidth(), shortWidth);
  // The sum is 391. A longer text may widen the box up to that and then has to add lines, which is
  // why the height is compared next.
  EXPECT_LE(two.ClientWidth(), 12 + 32 + 15 + 320 + 12);
  EXPECT_GT(two.ClientHeight(), one.ClientHeight());
  EXPECT_FALSE(plain.Icon.Visible()) << "a custom box has no icon";
  // With no icon to leave room for, the text starts at 12, the first number in the sum above.
  EXPECT_EQ(plain.Message.Left(), 12);
}

}  // namespace
