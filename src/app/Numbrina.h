#pragma once
// The program: the application object and its four windows on a backend.
#include <functional>
#include <memory>

#include "Backend.h"
#include "Forms.h"
#include "PlayFolderLock.h"
#include "PlaySettings.h"

class TNumbrinaProgram {
 public:
  // Initialises the application and creates the windows in their order: the
  // main screen (which reads the song list and the roster), the name entry,
  // the game window and the wait screen (which reads its animation).
  // prepare, when given, runs first, as soon as the application object exists
  // (the scripted driver hooks itself up there before any box can appear).
  // A game already running in the play folder (the current folder) is said
  // in a box, and this one does not start. Running out of memory while the
  // windows are made is said as every other error is, and the program does
  // not start.
  // settings: what an adult chose for this device (the main screen keeps them).
  explicit TNumbrinaProgram(TBackend& backend, const std::function<void(TApplication&)>& prepare = {},
                            const TPlaySettings& settings = {});
  // Frees the windows without closing them.
  ~TNumbrinaProgram();
  TNumbrinaProgram(const TNumbrinaProgram&) = delete;
  TNumbrinaProgram& operator=(const TNumbrinaProgram&) = delete;

  // False when the main screen could not be created (its error has been
  // shown), another game plays in the folder, or the session ended before the
  // windows were all made: the program then ends without running.
  bool Started() const { return FStarted; }
  // Runs the message loop until the program ends (or the backend halts it).
  void Run();

 private:
  // Held from before the roster is read until the windows are gone.
  TPlayFolderLock FolderLock;
  std::unique_ptr<TApplication> App;
  bool FStarted = false;
};
