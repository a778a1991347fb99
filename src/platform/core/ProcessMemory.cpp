#include "platform/core/ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOWNSPOT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TOWNSPOT_ASAN 1
#endif
#ifdef TOWNSPOT_ASAN
// The sanitizers' allocator interface (GCC ships the runtime but not this header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace platform {
namespace {

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t totalPages = 0, residentPages = 0;
  if (!(statm >> totalPages >> residentPages)) return 0;
  return residentPages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Under AddressSanitizer malloc is the sanitizer's, and glibc's figures stay empty.
std::size_t HeapBytes() {
#ifdef TOWNSPOT_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace

MemoryUse CurrentMemoryUse() { return {ResidentBytes(), HeapBytes()}; }

}  // namespace platform
