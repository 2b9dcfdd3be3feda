// The game on real windows, in the current working folder.
#include <iostream>

#include "DDrawDisplay.h"
#include "Numbrina.h"
#include "PlayFolder.h"
#include "SdlBackend.h"
#include "SysUtils.h"

int main() {
  std::unique_ptr<TBackend> backend;
  try {
    backend = CreateSdlBackend();
  } catch (const Exception& error) {
    std::cerr << "numbrina: " << error.Message() << '\n';
    return 1;
  }
  // An installed game plays in the user's own folder, prepared here.
  try {
    EnterPlayFolder();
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
