// The game on real windows, in its play folder (see PlayFolder.h).
#include <iostream>

#include "DDrawDisplay.h"
#include "Numbrina.h"
#include "PlayFolder.h"
#include "SdlBackend.h"
#include "SysUtils.h"

int main() {
  std::unique_ptr<TBackend> backend;
  try {
    EnterPlayFolder();
    backend = CreateSdlBackend();
  } catch (const Exception& error) {
    std::cerr << "numbrina: " << error.Message() << '\n';
    return 1;
  }
  const TPoint desktop = backend->DesktopSize();
  TDDrawDisplay::Instance().SetDesktopSize(desktop.X, desktop.Y);
  TNumbrinaProgram program(*backend);
  program.Run();
  return program.Started() ? 0 : 1;
}
