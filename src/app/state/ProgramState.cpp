/*
 * Describes the running program as one JSON object: windows, message box, roster, music and the
 * game's inner parts. ProgramStateJson calls one Write helper per section, each of which writes
 * its own key and then an object, or null when its subject does not exist. The sections therefore
 * keep the same names and order whatever is on the screen. The helpers share one TJsonWriter and
 * read the forms through their global pointers without changing them.
 */
#include "ProgramState.h"

#include "Dialogs.h"
#include "JsonWriter.h"
#include "UAni.h"
#include "UFireWork.h"
#include "UGameF.h"
#include "UKidList.h"
#include "ULoginF.h"
#include "UMainF.h"
#include "UMathGal.h"
#include "UPicScroll.h"
#include "USpeak.h"
#include "UWaitF.h"
#include "Win1252.h"

namespace {

// Converts to UTF-8, which the writer expects, and returns the writer so that a chain can go on
// after a text.
TJsonWriter& Text(TJsonWriter& w, const std::string& win1252) { return w.String(Win1252ToUtf8(win1252)); }

void WriteWindowFields(TJsonWriter& w, const TForm& form) {
  // The chain ends in a key whose value is the Text call below. Nothing may be written between the
  // two, here or in the other helpers built this way.
  w.Key("visible").Bool(form.Visible()).Key("title");
  Text(w, form.Caption());
  w.Key("left").Int(form.Left()).Key("top").Int(form.Top());
  w.Key("width").Int(form.Width()).Key("height").Int(form.Height());
}

void WriteWindow(TJsonWriter& w, const char* name, const TForm* form) {
  // The key goes out before the null test, since a key without a value would break the JSON.
  w.Key(name);
  if (!form) {
    w.Null();
    return;
  }
  w.BeginObject();
  WriteWindowFields(w, *form);
  w.EndObject();
}

// The message box on the screen: its window, its text, its buttons (captions
// as shown, with their rectangles in the client area) and the caption of the
// button that has the focus.
void WriteDialog(TJsonWriter& w) {
  w.Key("Dialog");
  const TMessageForm* box = ShownMessageBox();
  if (!box) {
    w.Null();
    return;
  }
  w.BeginObject();
  WriteWindowFields(w, *box);
  w.Key("text");
  Text(w, box->Text()).Key("buttons").BeginArray();
  // Stays empty when no button has the focus, so "focused" is then an empty string and not null.
  std::string focused;
  for (const TButton* button : box->Buttons()) {
    w.BeginObject().Key("caption");
    Text(w, button->Text()).Key("left").Int(button->Left()).Key("top").Int(button->Top());
    w.Key("width").Int(button->Width()).Key("height").Int(button->Height()).EndObject();
    if (button->Focused()) focused = button->Text();
  }
  w.EndArray().Key("focused");
  Text(w, focused).EndObject();
}

const char* ActiveWindow() {
  // The message box is asked first, so it is the one named if it and a form both count as active.
  // Each pointer is tested before use because a form may not exist yet. nullptr at the end means
  // that none of these windows is active.
  if (const TMessageForm* box = ShownMessageBox(); box && box->Active()) return "Dialog";
  if (MainF && MainF->Active()) return "MainF";
  if (LoginF && LoginF->Active()) return "LoginF";
  if (GameF && GameF->Active()) return "GameF";
  if (WaitF && WaitF->Active()) return "WaitF";
  return nullptr;
}

void WriteMain(TJsonWriter& w) {
  w.Key("main");
  if (!MainF) {
    w.Null();
    return;
  }
  w.BeginObject().Key("LoginDone").Bool(MainF->LoginDone);
  w.Key("PracticeLabel").Bool(MainF->PracticeLabel.Visible());
  w.Key("ListBox1").BeginObject();
  // Only the size and the selected index are given; the players' details are in the roster
  // section.
  w.Key("Count").Int(MainF->ListBox1.Items().Count()).Key("ItemIndex").Int(MainF->ListBox1.ItemIndex());
  w.EndObject().EndObject();
}

void WriteLogin(TJsonWriter& w) {
  w.Key("login");
  if (!LoginF) {
    w.Null();
    return;
  }
  w.BeginObject().Key("NameAccepted").Bool(LoginF->NameAccepted).Key("Label1");
  Text(w, LoginF->Label1.Caption()).Key("Edit1");
  Text(w, LoginF->Edit1.Text()).EndObject();
}

void WriteWait(TJsonWriter& w) {
  w.Key("wait");
  if (!WaitF) {
    w.Null();
    return;
  }
  w.BeginObject().Key("Label1");
  Text(w, WaitF->Label1.Caption());
  // Shows whether the animation is running: the form's timer is enabled on show and disabled on
  // hide and close.
  w.Key("FrameIndex").Int(WaitF->FrameIndex).Key("Timer1").Bool(WaitF->Timer1.Enabled()).EndObject();
}

void WriteRoster(TJsonWriter& w) {
  w.Key("roster");
  // The roster hangs on MainF, so MainF has to be tested first.
  if (!MainF || !MainF->Roster) {
    w.Null();
    return;
  }
  const TKidList& roster = *MainF->Roster;
  w.BeginObject().Key("Current").Int(roster.Current).Key("players").BeginArray();
  // Players are written in roster order, so a player's place in the array is its index and can be
  // compared with Current.
  for (int i = 0; i < roster.Count(); ++i) {
    const TKid& kid = roster.Items(i);
    w.BeginObject().Key("Name");
    Text(w, kid.Name);
    w.Key("Score").Int(kid.Score).Key("Correct").Int(kid.Correct).Key("Wrong").Int(kid.Wrong);
    w.Key("Color").Int(kid.Color).EndObject();
  }
  w.EndArray().EndObject();
}

void WriteMusic(TJsonWriter& w) {
  w.Key("music");
  if (!MainF) {
    w.Null();
    return;
  }
  w.BeginObject().Key("FileName");
  Text(w, MainF->MediaPlayer1.FileName);
  // Any mode other than mpPlaying gives false, so a paused player and a stopped one look alike
  // here.
  w.Key("playing").Bool(MainF->MediaPlayer1.Mode() == TMPModes::mpPlaying).EndObject();
}

// Like the walker, speech and quiz helpers below, takes the pointer itself and writes null for an
// absent part, so WriteGame needs no tests of its own.
void WriteScroller(TJsonWriter& w, const TPicScroll* scroller) {
  w.Key("Scroller");
  if (!scroller) {
    w.Null();
    return;
  }
  w.BeginObject().Key("Current").Int(scroller->Current).Key("Offset").Int(scroller->Offset).EndObject();
}

void WriteWalker(TJsonWriter& w, const TAni* walker) {
  w.Key("Walker");
  if (!walker) {
    w.Null();
    return;
  }
  w.BeginObject().Key("Direction").Int(walker->Direction).Key("Step").Int(walker->Step);
  w.Key("Frame").Int(walker->Frame).EndObject();
}

void WriteSpeech(TJsonWriter& w, const TSpeak* speech) {
  w.Key("Speech");
  if (!speech) {
    w.Null();
    return;
  }
  w.BeginObject().Key("SentenceIndex").Int(speech->SentenceIndex).Key("Lines").BeginArray();
  // Adds bare strings to the open array; the writer sets the commas.
  for (const std::string& line : speech->Lines) Text(w, line);
  w.EndArray().EndObject();
}

void WriteQuiz(TJsonWriter& w, const TMathGal* quiz) {
  w.Key("Quiz");
  if (!quiz) {
    w.Null();
    return;
  }
  w.BeginObject().Key("State").Int(quiz->State).Key("Range").Int(quiz->Range);
  w.Key("RangeIndex").Int(quiz->RangeIndex).Key("FirstOperand").Int(quiz->FirstOperand);
  w.Key("SecondOperand").Int(quiz->SecondOperand).Key("ShownFirst").Int(quiz->ShownFirst);
  // Written as a number, unlike the true and false of the other sections; a reader of the JSON
  // must expect that.
  w.Key("ShownSecond").Int(quiz->ShownSecond).Key("IsDivision").Int(quiz->IsDivision);
  w.Key("OperatorText");
  Text(w, quiz->OperatorText).Key("Expected").Int(quiz->Expected).Key("Answer");
  Text(w, quiz->Answer).Key("Asked").Int(quiz->Asked).Key("RightAnswers").Int(quiz->RightAnswers);
  w.Key("ResumeState").Int(quiz->ResumeState).Key("Message");
  Text(w, quiz->Message).Key("MessageStyle").Int(quiz->MessageStyle);
  w.Key("RewardIndex").Int(quiz->RewardIndex).Key("AnimValue").Int(quiz->AnimValue);
  w.Key("AnimTicks").Int(quiz->AnimTicks).Key("RewardExtraW").Int(quiz->RewardExtraW);
  // Each slot gives one number, empty ones too, so a position in the array matches the slot: an
  // empty slot followed by one with 12 particles begins "0,12".
  w.Key("RewardExtraH").Int(quiz->RewardExtraH).Key("Fireworks").BeginArray();
  // Particles left in each slot; an empty slot counts 0.
  for (const TFireWork* firework : quiz->Fireworks)
    w.Int(firework ? static_cast<std::int64_t>(firework->Particles.size()) : 0);
  w.EndArray().EndObject();
}

void WriteGame(TJsonWriter& w) {
  w.Key("game");
  // A hidden game window gives null as well, although its entry under "windows" still shows its
  // caption and place.
  if (!GameF || !GameF->Visible()) {
    w.Null();
    return;
  }
  w.BeginObject().Key("Mode").Int(GameF->Mode).Key("IsActive").Bool(GameF->IsActive);
  w.Key("LastPlace").Int(GameF->LastPlace).Key("frames").Int(GameF->FramesRendered());
  w.Key("framesDrawn").Int(GameF->FramesDrawn());
  // Each of these adds a member to the "game" object opened above, so they must stay before
  // EndObject.
  WriteScroller(w, GameF->Scroller);
  WriteWalker(w, GameF->Walker);
  WriteSpeech(w, GameF->Speech);
  WriteQuiz(w, GameF->Quiz);
  w.EndObject();
}

}  // namespace

std::string ProgramStateJson(bool ended, const std::vector<std::string>& boxTexts) {
  TJsonWriter w;
  w.BeginObject().Key("ended").Bool(ended).Key("active");
  // The pointer is tested because String needs real text; with no active window the value is null.
  if (const char* active = ActiveWindow())
    w.String(active);
  else
    w.Null();
  w.Key("boxes").BeginArray();
  // Kept in the order given, repeated texts included.
  for (const std::string& box : boxTexts) Text(w, box);
  w.EndArray();
  w.Key("windows").BeginObject();
  WriteWindow(w, "MainF", MainF);
  WriteWindow(w, "LoginF", LoginF);
  WriteWindow(w, "GameF", GameF);
  WriteWindow(w, "WaitF", WaitF);
  // Called before the object is closed, so "Dialog" is a member of "windows" beside the forms,
  // under the same name that "active" uses for it.
  WriteDialog(w);
  w.EndObject();
  WriteMain(w);
  WriteLogin(w);
  WriteWait(w);
  WriteRoster(w);
  WriteMusic(w);
  WriteGame(w);
  w.EndObject();
  return w.Text();
}
