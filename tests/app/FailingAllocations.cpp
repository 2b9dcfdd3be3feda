/*
 * Routes the replaced forms of operator new through Allocate, which compares each size with one
 * shared limit, and pairs them with deletes that free what malloc gave.
 */
#include "FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Starts at 0, set before any code runs, so allocations made before main already find it disarmed.
std::atomic<std::size_t> FailFrom{0};

void* Allocate(std::size_t size) {
  const std::size_t limit = FailFrom.load(std::memory_order_relaxed);
  if (limit != 0 && size >= limit) throw std::bad_alloc();
  // malloc may return null for size 0, but operator new must not, so one byte is requested
  // instead.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void FailAllocationsFrom(std::size_t bytes) { FailFrom.store(bytes, std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
