/*
 * Gets memory that std::free can release: on Linux, requests from 2 MiB up are aligned for huge
 * pages, others use malloc.
 */
#include "catalogue/scratch_array.h"

#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dbe::scratch_detail {

void* Allocate(std::size_t bytes) {
  // malloc(0) may return null, which would be taken for exhaustion below.
  if (bytes == 0) bytes = 1;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  if (bytes >= kHugePage) {
    if (bytes > std::numeric_limits<std::size_t>::max() - kHugePage) throw std::bad_alloc();
    // Rounds up to a multiple of the alignment: 3 MiB becomes 4 MiB.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (void* memory = std::aligned_alloc(kHugePage, rounded)) {
      // Only advice: without huge pages the memory works the same, in 4 KiB pages.
      madvise(memory, rounded, MADV_HUGEPAGE);
      return memory;
    }
    throw std::bad_alloc();
  }
#endif
  if (void* memory = std::malloc(bytes)) return memory;
  throw std::bad_alloc();
}

}  // namespace dbe::scratch_detail
