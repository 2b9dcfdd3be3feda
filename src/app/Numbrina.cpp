#include "Numbrina.h"

#include <new>

#include "Dialogs.h"
#include "MediaNotices.h"
#include "UGameF.h"
#include "ULoginF.h"
#include "UMainF.h"
#include "UWaitF.h"

namespace {

const std::string kAlreadyPlaying =
    "Numbrina sudah berjalan di folder ini. Bermainlah di jendela Numbrina yang sudah terbuka.";

}  // namespace

TNumbrinaProgram::TNumbrinaProgram(TBackend& backend, const std::function<void(TApplication&)>& prepare,
                                   const TPlaySettings& settings)
    : App(std::make_unique<TApplication>(backend)) {
  if (prepare) prepare(*App);
  try {
    // Media completion notices reach the program between its other messages.
    SetMediaNotifyPoster([](TMainThreadTask task) { Application->Post(std::move(task)); });
    Application->Initialize();
    if (!FolderLock.Held()) {
      MessageDlg(kAlreadyPlaying, mtInformation, mbOK, 0);
      return;
    }
    Application->CreateForm(MainF);
    // Without its song list and roster the main screen has nothing to run on.
    if (!MainF->Roster) return;
    MainF->Settings = settings;
    // The scores are saved, asking nothing, whenever the program may vanish.
    Application->OnSaveNow = [] { MainF->SaveRosterNow(); };
    Application->CreateForm(LoginF);
    Application->CreateForm(GameF);
    Application->CreateForm(WaitF);
    FStarted = true;
  } catch (const EApplicationHalt&) {
    // The session ended while the windows were being made (memory ran out
    // even for the error box): the program ends without running.
  } catch (const std::bad_alloc& error) {
    // Memory ran out while a window was being made, outside its handlers.
    try {
      Application->ShowException(error);
    } catch (const EApplicationHalt&) {
      // Not even the box could be shown: said on the terminal instead.
    }
  }
}

TNumbrinaProgram::~TNumbrinaProgram() {
  SetMediaNotifyPoster({});
  App.reset();
}

void TNumbrinaProgram::Run() {
  if (FStarted) Application->Run();
}
