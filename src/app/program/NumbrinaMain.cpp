// The game on real windows, in the current working folder. The command line
// sets up the platform, or asks for a record action instead (see CommandLine.h).
#include <iostream>

#include "ClassSettings.h"
#include "CommandLine.h"
#include "DDrawDisplay.h"
#include "Numbrina.h"
#include "PlayFolder.h"
#include "RecordCommands.h"
#include "SdlBackend.h"
#include "SettingsFile.h"
#include "SysUtils.h"

int main(int argc, char** argv) {
  const TCommandLine commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const int code = AnswerCommandLine(commandLine, NUMBRINA_VERSION, std::cout, std::cerr); code >= 0) return code;
  if (commandLine.Action != TCommandLine::TAction::Play) return RunRecordCommand(commandLine, std::cout, std::cerr);
  // What an adult chose once for this user; the command line wins.
  TSettings file;
  try {
    file = ReadUserSettings();
  } catch (const Exception& error) {
    std::cerr << "numbrina: " << error.Message() << " (playing without it)\n";
  }
  TPlaySettings settings;
  TakeClassSettings(file, commandLine, settings);
  settings.Practice = commandLine.Practice ? *commandLine.Practice : file.contains("latihan") && file.at("latihan") == "1";
  TSdlOptions options;
  options.Scale = commandLine.Scale;
  options.Fullscreen = commandLine.Fullscreen;
  std::unique_ptr<TBackend> backend;
  try {
    backend = CreateSdlBackend(options);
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
  TNumbrinaProgram program(*backend, {}, settings);
  program.Run();
  return program.Started() ? 0 : 1;
}
