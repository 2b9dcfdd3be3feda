#pragma once
// Large blocks of memory about to be filled (a record of a million lines).
#include <cstddef>

// Asks the system to back the block with large pages, so that filling it
// takes far fewer page faults (several times faster on virtual machines).
// Only advice: where the system does not take it (no large pages, another
// platform) nothing changes but the speed, so a refusal is not an error.
void AdviseLargeBlock(void* data, std::size_t bytes);
