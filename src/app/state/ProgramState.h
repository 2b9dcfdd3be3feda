#pragma once
// The state of the running program as one JSON line: the windows, the main
// screen, the name entry, the wait screen, the roster, the music channel and
// the game window, under the program's own names, with the message box on the
// screen (window Dialog) and the texts of the boxes shown so far (boxes).
// Texts are written as UTF-8.
#include <string>
#include <vector>

std::string ProgramStateJson(bool ended, const std::vector<std::string>& boxTexts);
