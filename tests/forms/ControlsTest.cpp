// Controls: edit box, list box, label, image list, and how a form with
// controls looks.
#include <filesystem>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "FormsFixture.h"
#include "ImgList.h"
#include "PngCodec.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

using ControlsTest = FormsTest;

// The 20 letters go in over a selection of all 4 characters of "Nama", so the first letter
// replaces the old text and the limit then cuts the result to 16, "a" to "p".
TEST_F(ControlsTest, EditSelectsItsTextOnFocusSoTypingReplacesItAndKeepsToMaxLength) {
  TForm* main = nullptr;
  App.CreateForm(main);
  TEdit edit(main);
  edit.SetText("Nama");
  edit.SetMaxLength(16);
  std::vector<int> pressed;
  // The cast keeps a byte above 127 from turning into a negative number where char is signed.
  edit.OnKeyPress = [&](char& key) { pressed.push_back(static_cast<unsigned char>(key)); };
  Then([&] {
    EXPECT_EQ(edit.SelStart(), 0);
    EXPECT_EQ(edit.SelLength(), 4);
    for (char ch : std::string("abcdefghijklmnopqrst")) Backend.PushChar(ch);
    Stroke(*main, VK_RETURN);
  });
  App.Run();
  EXPECT_EQ(edit.Text(), "abcdefghijklmnop");
  // Enter reaches the handler and is not taken as text.
  EXPECT_EQ(pressed.back(), 13);
  // 20 letters and Enter make 21: the handler also hears the 4 letters that no longer fit, so the
  // length limit applies after OnKeyPress.
  EXPECT_EQ(pressed.size(), 21u);
}

// The 'a' replaces the selected "Nama". If the window's return selected the text again, 'b' would
// replace 'a' and leave "b" instead of "ab".
TEST_F(ControlsTest, EditIsSelectedWhenItGetsTheFocusNotWhenItsWindowComesBack) {
  TForm* main = nullptr;
  App.CreateForm(main);
  TEdit first(main);
  TEdit edit(main);
  edit.SetText("Nama");
  Then([&] {
    EXPECT_EQ(edit.SelLength(), 0);  // the first box has the focus
    edit.SetFocus();
    Backend.PushChar('a');
  });
  // A step of its own, so that 'a' is already in the text when the window loses and regains the
  // focus.
  Then([&] {
    Backend.Activate(0);
    Backend.Activate(main->BackendWindow());
    Backend.PushChar('b');
  });
  App.Run();
  EXPECT_EQ(edit.Text(), "ab");
}

TEST_F(ControlsTest, EditKeysMoveTheCaretAndDelete) {
  struct TCase {
    const char* name;
    // Letter keys are given as upper-case key codes, and their strokes type the lower-case letter:
    // 'X' puts in "x".
    std::vector<std::uint16_t> keys;  // key strokes after typing "abcd"
    const char* text;
    int caret;
  };
  // The caret counts the characters before it. In "home right x" it goes from 4 to 0, then to 1,
  // and the typed letter lands there and moves it to 2. Deleting past either end changes nothing.
  const TCase cases[] = {
      {"backspace", {VK_BACK}, "abc", 3},
      {"left backspace", {VK_LEFT, VK_BACK}, "abd", 2},
      {"home delete", {VK_HOME, VK_DELETE}, "bcd", 0},
      {"delete at end", {VK_DELETE}, "abcd", 4},
      {"backspace at start", {VK_HOME, VK_BACK}, "abcd", 0},
      {"home right x", {VK_HOME, VK_RIGHT, 'X'}, "axbcd", 2},
      {"end after left", {VK_LEFT, VK_LEFT, VK_END, 'Y'}, "abcdy", 5},
  };
  TForm* main = nullptr;
  App.CreateForm(main);
  TEdit edit(main);
  for (const TCase& c : cases) {
    // Two steps for a case: the strokes are only queued here, so their result can be read in the
    // next step at the earliest. The steps run after this loop has ended, which works because c
    // refers to an element of cases.
    Then([&] {
      // Takes effect at once, before the queued letters, and clears what the case before left
      // behind.
      edit.SetText("");
      for (char ch : std::string("abcd")) Backend.PushChar(ch);
      for (std::uint16_t key : c.keys) Stroke(*main, key);
    });
    Then([&] {
      EXPECT_EQ(edit.Text(), c.text) << c.name;
      EXPECT_EQ(edit.CaretPosition(), c.caret) << c.name;
    });
  }
  App.Run();
  // Expectations inside a step that never ran would go unnoticed, so the queue must be empty.
  EXPECT_TRUE(Steps.empty());
}

TEST_F(ControlsTest, ListBoxDrawsRowsThroughItsHandlerAndArrowsMoveTheSelection) {
  TForm* main = nullptr;
  App.CreateForm(main);
  TListBox list(main);
  list.SetBounds(10, 10, 100, 50);  // room for 2 whole rows and a part
  list.SetItemHeight(20);
  for (int i = 0; i < 4; ++i) list.Items().Add("*");
  std::vector<std::pair<int, TRect>> drawn;
  list.OnDrawItem = [&](int index, const TRect& rect) {
    drawn.emplace_back(index, rect);
    list.Canvas().Brush.Style = bsClear;
    list.Canvas().Font.Color = clRed;
    list.Canvas().TextOut(rect.Left + 4, rect.Top, "7");
  };
  std::vector<int> selections;
  Then([&] {
    // Each paint draws the rows in view, the last one cut by the box.
    ASSERT_GE(drawn.size(), 3u);
    // Only the last three entries are compared, because the number of paints before this step is
    // not fixed. Row 2 gets its full rectangle, 40 to 60, although the box ends at 50.
    EXPECT_EQ(std::vector(drawn.end() - 3, drawn.end()),
              (std::vector<std::pair<int, TRect>>{
                  {0, {0, 0, 100, 20}}, {1, {0, 20, 100, 40}}, {2, {0, 40, 100, 60}}}));
    // From no selection the keys lead to rows 0, 1, 2, 1, 2, 3, 3, 2. The seventh key finds the
    // last row already selected and reports no change, so 8 keys give 7 entries.
    for (std::uint16_t key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) {
      Stroke(*main, key);
    }
  });
  list.OnChangeSelection = [&] { selections.push_back(list.ItemIndex()); };
  App.Run();
  EXPECT_EQ(selections, (std::vector<int>{0, 1, 2, 1, 2, 3, 2}));
  // Row 3 went into view at the bottom: the first row shown is 2.
  EXPECT_EQ(list.TopIndex(), 2);
  // The selected row gets no highlight: around its text the window colour remains.
  const auto& shown = Backend.Window(main->BackendWindow())->Presented();
  // In the list box this is point (80, 5): inside the top row, which is the selected row 2, and
  // far to the right of the text drawn at 4.
  EXPECT_EQ(shown.At(10 + 80, 10 + 5), ColorToPixel(clWindow));
}

TEST_F(ControlsTest, LabelWrapsBetweenWordsWithinItsWidth) {
  TForm* main = nullptr;
  App.CreateForm(main);
  TLabel label(main);
  label.Font().Name = "MS Sans Serif";
  label.Font().Size = 12;
  label.Font().Style = {fsBold};
  label.SetBounds(0, 0, 209, 81);
  label.SetWordWrap(true);
  label.SetCaption("Mohon BUDIMANSYAHPUTRA menunggu sebentar...");
  TCanvas measure;
  // The widths below hold only if they are measured in the label's own font.
  measure.Font = label.Font();
  std::vector<std::string> lines = label.Lines();
  // With a single line the checks below would pass without any wrapping.
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(measure.TextWidth(line), 209) << line;
    joined += (joined.empty() ? "" : " ") + line;
  }
  // Joining the lines with single spaces gives back the caption, so a break takes the place of one
  // space and no word is cut or lost.
  EXPECT_EQ(joined, label.Caption());
  label.SetWordWrap(false);
  EXPECT_EQ(label.Lines().size(), 1u);
}

TEST(ImageListTest, RefusesPicturesSmallerThanACellAndDrawsBlackAsTransparent) {
  TImageList list(nullptr, 2, 2);
  try {
    list.AddMasked(TPixelImage(1, 2), clBlack);
    FAIL() << "a picture narrower than a cell was taken";
  } catch (const EInvalidOperation& error) {
    EXPECT_EQ(error.Message(), "Invalid image size");
  }
  EXPECT_THROW(list.AddMasked(TPixelImage(2, 1), clBlack), EInvalidOperation);
  TPixelImage picture(4, 2);
  // The cells are 2 x 2, so this pixel is (1, 0) of cell 0 and the next, at (2, 1), is (0, 1) of
  // cell 1.
  picture.At(1, 0) = 0x112233;
  picture.At(2, 1) = 0x445566;
  // The result is the index of the first cell added, not the number of cells.
  EXPECT_EQ(list.AddMasked(picture, clBlack), 0);
  EXPECT_EQ(list.Count(), 2);  // a picture two cells wide gives two cells

  TPixelImage target(3, 3, 0xFFFFFF);
  TDeviceContext dc;
  dc.Target = &target;
  TCanvas canvas(&dc);
  // Cell 0 drawn at (1, 1) puts its pixel (1, 0) on (2, 1); cell 1 drawn at (0, 0) puts its pixel
  // (0, 1) on (0, 1).
  list.Draw(canvas, 1, 1, 0);
  list.Draw(canvas, 0, 0, 1);
  list.Draw(canvas, 0, 0, 5);  // no such cell: nothing
  EXPECT_EQ(target.At(2, 1), 0x112233u);
  EXPECT_EQ(target.At(0, 1), 0x445566u);
  EXPECT_EQ(target.At(1, 1), 0xFFFFFFu);  // black cell pixels left it alone
  EXPECT_EQ(target.At(1, 2), 0xFFFFFFu);
}

TEST_F(ControlsTest, ScreenshotOfAFormWithLabelsAnImageAndAStatusBar) {
  TForm* main = nullptr;
  App.CreateForm(main);
  main->SetClientSize(300, 160);
  main->SetCaption("Contoh");
  TShape frame(main);
  // The shape ends at row 141, where the status bar begins, 19 rows above the bottom of the 160.
  frame.SetBounds(0, 0, 300, 141);
  frame.Brush().Style = bsClear;
  TImage image(main);
  image.SetBounds(10, 10, 60, 60);
  TPixelImage picture(30, 30, ColorToPixel(RGB(250, 200, 40)));
  // The 30 x 30 picture is stretched to 60 x 60, so its pixel (i, i) covers a 2 x 2 block from (10
  // + 2i, 10 + 2i). Point (11, 11) shows pixel (0, 0), while (12, 40) shows (1, 15), off the
  // diagonal.
  for (int i = 0; i < 30; ++i) picture.At(i, i) = ColorToPixel(clBlue);
  image.Picture().Assign(picture);
  image.SetStretch(true);
  TLabel title(main);
  title.SetBounds(80, 10, 210, 60);
  title.Font().Size = 12;
  title.Font().Style = {fsBold};
  title.SetTransparent(true);
  title.SetAlignment(taCenter);
  title.SetWordWrap(true);
  title.SetCaption("Isilah namamu pada kotak dibawah ini");
  TLabel link(main);
  link.SetBounds(80, 80, 200, 16);
  link.Font().Color = clBlue;
  link.Font().Style = {fsBold, fsUnderline};
  link.SetCursor(crHandPoint);
  link.SetCaption("https://numbrina.example.org");
  TEdit edit(main);
  edit.SetBounds(80, 100, 150, 28);
  edit.SetText("Nama");
  TStatusBar bar(main);
  bar.AddPanel("Numbrina - belajar", 200, taCenter);
  // The space ends the hex escape; a hex digit right after F7 would be read as part of it.
  bar.AddPanel("\xF7 x", 50, taCenter);
  std::string file = (std::filesystem::temp_directory_path() / "numbrina-forms-shot.png").string();
  // Taken inside a step, when the form has been shown and painted; the file is read back after the
  // run.
  Then([&] { Backend.SaveScreenshot(main->BackendWindow(), file); });
  App.Run();

  TPixelImage shot = LoadPng(file);
  ASSERT_EQ(shot.Width, 300);
  ASSERT_EQ(shot.Height, 160);
  EXPECT_EQ(shot.At(0, 0), 0u);                                     // the shape's black frame
  EXPECT_EQ(shot.At(12, 40), ColorToPixel(RGB(250, 200, 40)));      // the stretched picture
  EXPECT_EQ(shot.At(11, 11), ColorToPixel(clBlue));                 // its diagonal, doubled
  EXPECT_EQ(shot.At(150, 145), ColorToPixel(clBtnFace));            // status bar background
  // Ink of the labels and the edit box's text.
  auto inkIn = [&](TRect r, std::uint32_t background) {
    int ink = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) ink += shot.At(x, y) != background;
    return ink;
  };
  // Lower bounds prove that something is written without fixing the shape of the letters. The
  // areas are the title, the link and the first status panel.
  EXPECT_GT(inkIn({80, 10, 290, 70}, ColorToPixel(clBtnFace)), 100);
  EXPECT_GT(inkIn({80, 80, 280, 96}, ColorToPixel(clBtnFace)), 50);
  EXPECT_GT(inkIn({2, 142, 198, 160}, ColorToPixel(clBtnFace)), 20);

  // The pointer becomes a hand over the link, and a click on it is its click.
  int clicks = 0;
  link.OnClick = [&] { ++clicks; };
  // App.Run has returned by now, so ProcessMessages has to handle the click.
  Backend.PushClick(main->BackendWindow(), 90, 85);
  App.ProcessMessages();
  EXPECT_EQ(Backend.Window(main->BackendWindow())->Cursor, TCursorShape::Hand);
  EXPECT_EQ(clicks, 1);
  // This point lies on the title, which has no cursor of its own, so the arrow must come back and
  // the link must not count the click.
  Backend.PushClick(main->BackendWindow(), 90, 20);
  App.ProcessMessages();
  EXPECT_EQ(Backend.Window(main->BackendWindow())->Cursor, TCursorShape::Arrow);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
