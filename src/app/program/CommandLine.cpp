#include "CommandLine.h"

#include <charconv>
#include <ostream>

namespace {

// A whole factor 1..MaxScale, or 0 when the text is none.
int ParseScale(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || value < 1 || value > MaxScale) return 0;
  return value;
}

TCommandLine Failed(std::string error) {
  TCommandLine failed;
  failed.Action = TCommandLine::TAction::Error;
  failed.Error = std::move(error);
  return failed;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine result;
  bool help = false, version = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--fullscreen") {
      result.Fullscreen = true;
    } else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
      std::string value;
      if (arg == "--scale") {
        if (i + 1 >= args.size()) return Failed("option --scale needs a number");
        value = args[++i];
      } else {
        value = arg.substr(8);
      }
      result.Scale = ParseScale(value);
      if (result.Scale == 0)
        return Failed("--scale takes a whole number from 1 to " + std::to_string(MaxScale) + ", not '" + value + "'");
    } else if (!arg.empty() && arg[0] == '-') {
      return Failed("unknown option '" + arg + "'");
    } else {
      return Failed("unexpected argument '" + arg + "'");
    }
  }
  if (help) result.Action = TCommandLine::TAction::Help;
  else if (version) result.Action = TCommandLine::TAction::Version;
  return result;
}

std::string UsageText() {
  return "Usage: numbrina [OPTION]...\n"
         "Numbrina, a game for learning multiplication and division.\n"
         "It plays in the current folder, which holds its data.\n"
         "\n"
         "  --scale N      show the windows N times their size (a whole number from 1 to " +
         std::to_string(MaxScale) +
         ");\n"
         "                 by default the largest factor that fits the screen\n"
         "  --fullscreen   play on a black full screen, the windows at their place\n"
         "  --help         show this help and exit\n"
         "  --version      show the version and exit\n";
}

int AnswerCommandLine(const TCommandLine& commandLine, const std::string& version, std::ostream& out,
                      std::ostream& err) {
  switch (commandLine.Action) {
    case TCommandLine::TAction::Help: out << UsageText(); return 0;
    case TCommandLine::TAction::Version: out << "numbrina " << version << '\n'; return 0;
    case TCommandLine::TAction::Error:
      err << "numbrina: " << commandLine.Error << "\nTry 'numbrina --help' for more information.\n";
      return 2;
    case TCommandLine::TAction::Play: break;
  }
  return -1;
}
