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
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "HeadlessBackend.h"
#include "Script.h"

class TDriver {
 public:
  // Relative file names of shot commands are taken from baseFolder.
  TDriver(TScriptReader& script, std::ostream& out, std::string baseFolder);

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
  // The texts of the boxes shown so far, for the state line.
  std::vector<std::string> BoxTexts() const;
  void TrackModifier(const TScriptCommand& command);

  THeadlessBackend Backend;
  TScriptReader& Script;
  std::ostream& Out;
  std::string BaseFolder;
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
};
