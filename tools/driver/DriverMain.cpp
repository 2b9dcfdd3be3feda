// numbrina-driver [--dir FOLDER] [--latihan] [--kelas DIR|URL [--akun FILE] [--nama NAME]]
// [SCRIPT]: runs the program headless in FOLDER (default: the current folder)
// with the commands of SCRIPT (default: standard input), in practice mode with
// --latihan, its record also sent to the class folder given (as the program's
// options of the same names). Prints "box: TEXT" for each box shown and the JSON line of each
// state command; a bad command ends the run with a message and status 2.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "Driver.h"

namespace {
int Usage() {
  std::cerr << "usage: numbrina-driver [--dir FOLDER] [--latihan] [--kelas DIR|URL [--akun FILE] [--nama NAME]] [SCRIPT]\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  std::string scriptName;
  TPlaySettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dir" && i + 1 < argc) {
      folder = argv[++i];
    } else if (arg == "--latihan") {
      settings.Practice = true;
    } else if ((arg == "--kelas" || arg == "--akun" || arg == "--nama") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--nama") settings.DeviceName = value;
      else (arg == "--kelas" ? settings.ClassFolder : settings.ClassAccountFile) =
          value.find("://") == std::string::npos ? std::filesystem::absolute(value).string() : value;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (scriptName.empty()) {
      scriptName = arg;
    } else {
      return Usage();
    }
  }

  std::ifstream file;
  if (!scriptName.empty()) {
    file.open(scriptName, std::ios::binary);
    if (!file) {
      std::cerr << "numbrina-driver: cannot read the script " << scriptName << '\n';
      return 2;
    }
  }
  const std::string startFolder = std::filesystem::current_path().string();
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error) {
      std::cerr << "numbrina-driver: cannot enter the folder " << folder << ": " << error.message() << '\n';
      return 2;
    }
  }

  TScriptReader script(scriptName.empty() ? std::cin : static_cast<std::istream&>(file));
  TDriver driver(script, std::cout, startFolder, settings);
  const int status = driver.Run();
  if (status != 0) std::cerr << "numbrina-driver: " << driver.Error() << '\n';
  return status;
}
