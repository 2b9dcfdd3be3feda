#pragma once
// A file of the working folder that has just been written completely (closed,
// or renamed into place) is committed: it must outlast the program from now on.
// On a native file system that is already so. The web edition keeps the
// working folder in memory and writes the files committed in one turn of the
// program to the browser's lasting storage together, as soon as the program
// waits; the page itself says when the browser refuses them, and they are
// written again with the next commit.
#include <string>

void CommitFile(const std::string& fileName);
