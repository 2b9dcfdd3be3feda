/*
 * Builds one JSON object from the program's forms and the boxes kept by the backend.
 * ProgramStateJson opens the object and passes a single writer to the Write functions in turn;
 * they append a key and its value, so the order of the calls is the order of the keys. The form
 * pointers may be null, and a section without its form is written as null, which keeps its key in
 * the output.
 */
#include "ProgramState.h"

#include "HeadlessBackend.h"
#include "JsonWriter.h"
#include "UGameF.h"
#include "UKidList.h"
#include "ULoginF.h"
#include "UMainF.h"
#include "UWaitF.h"
#include "Win1252.h"

namespace {

// Hands the writer back so that calls can be chained, as WriteLogin does with
// Text(...).Key("Edit1").
TJsonWriter& Text(TJsonWriter& w, const std::string& win1252) { return w.String(Win1252ToUtf8(win1252)); }

void WriteWindow(TJsonWriter& w, const char* name, const TForm* form) {
  w.Key(name);
  if (!form) {
    w.Null();
    return;
  }
  w.BeginObject().Key("visible").Bool(form->Visible()).Key("title");
  Text(w, form->Caption());
  w.Key("left").Int(form->Left()).Key("top").Int(form->Top());
  w.Key("width").Int(form->Width()).Key("height").Int(form->Height()).EndObject();
}

// The checks run in a fixed order and the first active form wins. A null result means none of the
// four is active, and ProgramStateJson then writes JSON null for "active".
const char* ActiveWindow() {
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
  w.Key("ListBox1").BeginObject();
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
  w.Key("FrameIndex").Int(WaitF->FrameIndex).Key("Timer1").Bool(WaitF->Timer1.Enabled()).EndObject();
}

void WriteRoster(TJsonWriter& w) {
  w.Key("roster");
  // The roster is tested apart from the form, since the form can exist while its Roster is still
  // null.
  if (!MainF || !MainF->Roster) {
    w.Null();
    return;
  }
  const TKidList& roster = *MainF->Roster;
  w.BeginObject().Key("Current").Int(roster.Current).Key("players").BeginArray();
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
  w.Key("playing").Bool(MainF->MediaPlayer1.Mode() == TMPModes::mpPlaying).EndObject();
}

void WriteGame(TJsonWriter& w) {
  w.Key("game");
  // A hidden game window counts as no game and gives null here, while WriteWindow still describes
  // it with "visible" false.
  if (!GameF || !GameF->Visible()) {
    w.Null();
    return;
  }
  w.BeginObject().Key("Mode").Int(GameF->Mode).Key("IsActive").Bool(GameF->IsActive);
  w.Key("LastPlace").Int(GameF->LastPlace).Key("frames").Int(GameF->FramesRendered()).EndObject();
}

}  // namespace

std::string ProgramStateJson(const THeadlessBackend& backend, bool ended) {
  TJsonWriter w;
  w.BeginObject().Key("ended").Bool(ended).Key("active");
  if (const char* active = ActiveWindow())
    w.String(active);
  else
    w.Null();
  w.Key("boxes").BeginArray();
  // With no boxes the loop adds nothing and the key holds an empty array, not null.
  for (const auto& box : backend.Boxes()) Text(w, box.Text);
  w.EndArray();
  w.Key("windows").BeginObject();
  WriteWindow(w, "MainF", MainF);
  WriteWindow(w, "LoginF", LoginF);
  WriteWindow(w, "GameF", GameF);
  WriteWindow(w, "WaitF", WaitF);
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
