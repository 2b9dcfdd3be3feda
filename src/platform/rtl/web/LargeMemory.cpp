#include "LargeMemory.h"

// The browser gives the program's memory as one block of its own: nothing to advise.
void AdviseLargeBlock(void*, std::size_t) {}
