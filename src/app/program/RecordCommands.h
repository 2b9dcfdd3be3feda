#pragma once
// The command line's record actions (CommandLine.h): --report, --open-report
// and --forget, carried out in the play folder without opening a window.
#include <iosfwd>

#include "CommandLine.h"

// Carries out the action: what is done goes to out, a failure to err as
// "numbrina: " and the platform's text. Returns the exit code, 0 or 1.
int RunRecordCommand(const TCommandLine& commandLine, std::ostream& out, std::ostream& err);
