// The game in a web page: the page's canvas is its desktop, the page's
// working folder holds the data and the saved scores.
#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

#include "DDrawDisplay.h"
#include "Dialogs.h"
#include "Numbrina.h"
#include "ProgramState.h"
#include "SysUtils.h"
#include "WebBackend.h"

int main() {
  // The browser's C library starts with a mask that takes every permission
  // away: a file the game creates could not be written again. A program
  // started natively gets 022.
  ::umask(022);
  std::unique_ptr<TBackend> backend;
  try {
    backend = CreateWebBackend();
  } catch (const Exception& error) {
    std::cerr << "numbrina: " << error.Message() << '\n';
    return 1;
  }
  const TPoint desktop = backend->DesktopSize();
  TDDrawDisplay::Instance().SetDesktopSize(desktop.X, desktop.Y);
  // The texts of the message boxes shown, for the page's state line.
  std::vector<std::string> boxTexts;
  SetWebStateReporter([&boxTexts] { return ProgramStateJson(false, boxTexts); });
  {
    TNumbrinaProgram program(*backend, [&boxTexts](TApplication& app) {
      app.OnMessageBox = [&boxTexts](TMessageForm& box) { boxTexts.push_back(box.Text()); };
    });
    program.Run();
    // The windows are freed with the program: the page keeps their last state.
    SetWebStateReporter([last = ProgramStateJson(true, boxTexts)] { return last; });
  }
  ShowWebEndNotice();
  return 0;
}
