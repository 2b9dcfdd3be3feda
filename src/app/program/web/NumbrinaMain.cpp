// The game in a web page: the page's canvas is its desktop, the page's
// working folder holds the data and the saved scores.
#include <iostream>

#include "DDrawDisplay.h"
#include "Numbrina.h"
#include "ProgramState.h"
#include "SysUtils.h"
#include "WebBackend.h"

int main() {
  std::unique_ptr<TBackend> backend;
  try {
    backend = CreateWebBackend();
  } catch (const Exception& error) {
    std::cerr << "numbrina: " << error.Message() << '\n';
    return 1;
  }
  const TPoint desktop = backend->DesktopSize();
  TDDrawDisplay::Instance().SetDesktopSize(desktop.X, desktop.Y);
  SetWebStateReporter([] { return ProgramStateJson(WebBoxTexts(), false); });
  {
    TNumbrinaProgram program(*backend);
    program.Run();
    // The windows are freed with the program: the page keeps their last state.
    SetWebStateReporter([last = ProgramStateJson(WebBoxTexts(), true)] { return last; });
  }
  ShowWebEndNotice();
  return 0;
}
