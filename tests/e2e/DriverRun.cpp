// Runs the scripted driver in a game folder and reads back what it printed.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "E2eSupport.h"

namespace e2e {
namespace {
// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty text.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

TDriverRun TGameFolder::Run(const std::string& script, const std::string& options) const {
  Write("script.txt", script);
  const std::filesystem::path out = Dir / "stdout.txt";
  const std::filesystem::path err = Dir / "stderr.txt";
  const std::string command = std::string(NUMBRINA_DRIVER) + " --dir '" + Dir.string() + "' " + options + " '" +
                              (Dir / "script.txt").string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
  // This waits for the driver to end, so both output files are complete when they are read below.
  const int status = std::system(command.c_str());
  TDriverRun run;
  // The shell's wait status is unpacked here; -1 stands for an end without an exit code.
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Errors = ReadAll(err);
  std::istringstream lines(ReadAll(out));
  for (std::string line; std::getline(lines, line);) {
    run.Lines.push_back(line);
    // The prefix is five characters long. Every other line is taken for a state and parsed as
    // JSON, so a script's driver output may hold nothing else.
    if (line.rfind("box: ", 0) == 0)
      run.Boxes.push_back(line.substr(5));
    else
      run.States.push_back(TJsonValue::Parse(line));
  }
  return run;
}

}  // namespace e2e
