#pragma once
// Runs the whole program on the headless backend and feeds it a script.
//
// Whenever the program's message loop has nothing left to do it asks the
// driver for input; the driver then carries out script commands until one
// hands the program something to do (a key, a click, idle cycles, time), and
// says "ended" when the script is over: the program then stops where it is,
// without closing its windows. Once the program has ended by itself, the
// rest of the script is still read: its state and shot commands report the
// final state, and its other commands are passed over.
//
// Message boxes are real windows of the program. The driver prints each one
// ("box: TEXT") and presses OK at once in a box that has only OK, so that the
// program goes on as after a glance at an error. A Yes/No box is answered at
// once by a queued answer (answer yes|no, pressing Y or T); without one it
// stays up for the script, whose keys and clicks then go to it (window name
// Dialog).
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "HeadlessBackend.h"
#include "PlaySettings.h"
#include "Script.h"

class TDriver {
 public:
  // Relative file names of shot commands are taken from baseFolder.
  // settings: what an adult chose for the device (the driver's options).
  TDriver(TScriptReader& script, std::ostream& out, std::string baseFolder, TPlaySettings settings = {});

  // Runs the program in the current working folder. Returns 0 when the
  // script or the program ended, 2 after a bad command (Error() says why).
  int Run();
  const std::string& Error() const { return FError; }

 private:
  // The backend's input source: false when the script is over (or failed).
  bool Step();
  // Carries out one command; true when it gave the program something to do.
  bool Execute(const TScriptCommand& command);
  // Commands that only look at the program or set what it will read.
  bool ExecuteQuiet(const TScriptCommand& command);
  void PushStroke();
  TBackendWindow WindowId(const std::string& name) const;
  std::string OutputPath(const std::string& fileName) const;
  void TrackModifier(const TScriptCommand& command);
  void BoxAppears(TMessageForm& box);

  THeadlessBackend Backend;
  TScriptReader& Script;
  std::ostream& Out;
  std::string BaseFolder;
  TPlaySettings Settings;
  std::string FError;
  bool Ended = false;

  // A key command still pressing its key, a type command still typing, an
  // ms command still moving the clock (one millisecond at a time, so that
  // every tick of a timer fires).
  TKeySpec StrokeKey;
  std::int64_t StrokesLeft = 0;
  std::string TypedText;
  std::size_t TypedNext = 0;
  std::int64_t MsLeft = 0;
  TShiftState Modifiers;
  // Answers for the coming Yes/No boxes, first in first out; the texts of the
  // boxes shown so far.
  std::deque<bool> Answers;
  std::vector<std::string> BoxTexts;
};
