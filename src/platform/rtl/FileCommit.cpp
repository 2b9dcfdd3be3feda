#include "FileCommit.h"

// A closed or renamed file is already on the disk.
void CommitFile(const std::string&) {}
