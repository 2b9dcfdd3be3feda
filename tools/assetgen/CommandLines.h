#pragma once
// The asset sources' small command files: one command a line, its arguments
// after it, '#' starting a comment, blank lines skipped.
#include <sstream>
#include <string>

// Calls handle(lineNumber, command, arguments) for every command line of text;
// line numbers count from 1, for error messages.
template <typename Handler>
void ForEachCommandLine(const std::string& text, Handler handle) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream arguments(line);
    std::string command;
    if (!(arguments >> command)) continue;
    handle(number, command, arguments);
  }
}
