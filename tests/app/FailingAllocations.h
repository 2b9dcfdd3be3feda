#pragma once
// Running out of memory on demand: this test program replaces the global
// operator new, and while armed every allocation of at least the given size
// fails with std::bad_alloc, as it does when memory runs out.
#include <cstddef>

// 0 disarms.
void FailAllocationsFrom(std::size_t bytes);
