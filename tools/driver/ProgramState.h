#pragma once
// The state of the running program as one JSON line: the windows, the main
// screen, the name entry, the wait screen, the roster, the music channel and
// the game window, under the program's own names. Texts are written as UTF-8.
#include <string>

class THeadlessBackend;

std::string ProgramStateJson(const THeadlessBackend& backend, bool ended);
