#include "LargeMemory.h"

#include <sys/mman.h>

#include <cstdint>

void AdviseLargeBlock(void* data, std::size_t bytes) {
  // Large pages of 2 MB: only the whole ones inside the block can be advised.
  constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + bytes) & ~(kLargePage - 1);
  if (data == nullptr || end <= first) return;
  // A refusal (EINVAL where the kernel has no large pages) leaves the block as it was.
  madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
