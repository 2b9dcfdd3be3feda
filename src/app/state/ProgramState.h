#pragma once
// The state of the running program as one JSON line: the windows, the main
// screen, the name entry, the wait screen, the roster, the music channel and
// the game window, under the program's own names. Texts are written as UTF-8.
#include <string>
#include <vector>

// boxes: the texts of the message boxes shown so far, oldest first; ended:
// the program has finished.
std::string ProgramStateJson(const std::vector<std::string>& boxes, bool ended);
