#pragma once
// The driver's script: one command a line, '#' starts a comment.
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

enum class TCommandKind {
  Key,           // key NAME [COUNT]
  KeyDown,       // keydown NAME
  KeyUp,         // keyup NAME
  Type,          // type TEXT
  Close,         // close WINDOW
  Click,         // click WINDOW X Y
  Answer,        // answer yes|no
  Frames,        // frames N
  Ms,            // ms N
  Activate,      // activate WINDOW
  Deactivate,    // deactivate WINDOW
  Clock,         // clock MS
  Seed,          // seed N
  Shot,          // shot WINDOW FILE
  LoseSurfaces,  // lose-surfaces
  FailDisplay,   // fail-display CODE
  State,         // state
};

// A key of the script: its virtual-key code and the characters it types
// without and with Shift (0 when it types none).
struct TKeySpec {
  std::uint16_t VirtualKey = 0;
  char Plain = 0;
  char Shifted = 0;
};

// Looks a key name up (Enter, Esc, Backspace, Tab, Space, Left, Right, Up, Down,
// Shift, Ctrl, Alt, Delete, Home, End, 0-9, A-Z, Num0-Num9, F1-F12).
std::optional<TKeySpec> FindKey(std::string_view name);

struct TScriptCommand {
  TCommandKind Kind = TCommandKind::State;
  int Line = 0;
  TKeySpec Key;
  std::string KeyName;
  // Window name for window commands: MainF, LoginF, GameF, WaitF, or Dialog
  // (the message box on the screen).
  std::string Window;
  // type: the text in Windows-1252; shot: the file name.
  std::string Text;
  std::int64_t Number = 0;  // COUNT, N, MS, seed, CODE
  int X = 0, Y = 0;
  bool Yes = false;
};

// A malformed command; the message names the line.
class TScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses one line; nothing for a blank or comment line. Throws TScriptError.
std::optional<TScriptCommand> ParseScriptLine(std::string_view line, int lineNumber);

// Reads commands one at a time from a stream.
class TScriptReader {
 public:
  explicit TScriptReader(std::istream& input) : Input(input) {}
  // The next command, or nothing at the end of the script. Throws TScriptError.
  std::optional<TScriptCommand> Next();

 private:
  std::istream& Input;
  int LineNumber = 0;
};
