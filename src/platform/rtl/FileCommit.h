#pragma once
// A file of the working folder that has just been written completely (closed,
// or renamed into place) is committed: it must outlast the program from now on.
// On a native file system that is already so. The web edition keeps the
// working folder in memory and copies a committed file to the browser's
// lasting storage, waiting until it is stored.
#include <string>

// Raises Exception with the platform's text when the file cannot be stored.
void CommitFile(const std::string& fileName);
