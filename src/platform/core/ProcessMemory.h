#pragma once
// How much memory the process holds, for long runs that watch for growth.
#include <cstddef>

namespace platform {

struct MemoryUse {
  std::size_t residentBytes = 0;  // pages of the process in RAM; 0 where the system does not say
  std::size_t heapBytes = 0;      // bytes the allocator has handed out and not had back
};

MemoryUse CurrentMemoryUse();

}  // namespace platform
