#include "Numbrina.h"

#include "MediaNotices.h"
#include "UGameF.h"
#include "ULoginF.h"
#include "UMainF.h"
#include "UWaitF.h"

TNumbrinaProgram::TNumbrinaProgram(TBackend& backend, const std::function<void(TApplication&)>& prepare)
    : App(std::make_unique<TApplication>(backend)) {
  if (prepare) prepare(*App);
  // Media completion notices reach the program between its other messages.
  SetMediaNotifyPoster([](TMainThreadTask task) { Application->Post(std::move(task)); });
  Application->Initialize();
  Application->CreateForm(MainF);
  // Without its song list and roster the main screen has nothing to run on.
  if (!MainF->Roster) return;
  Application->CreateForm(LoginF);
  Application->CreateForm(GameF);
  Application->CreateForm(WaitF);
  FStarted = true;
}

TNumbrinaProgram::~TNumbrinaProgram() {
  SetMediaNotifyPoster({});
  App.reset();
}

void TNumbrinaProgram::Run() {
  if (FStarted) Application->Run();
}
