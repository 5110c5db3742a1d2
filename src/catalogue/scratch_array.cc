#include "catalogue/scratch_array.h"

#include <cstdlib>

#include "platform/page_memory.h"

namespace dbe::scratch_detail {

void* Allocate(std::size_t bytes) {
  if (bytes >= kLargeBlock) return AllocatePages(bytes);
  if (void* memory = std::malloc(bytes == 0 ? 1 : bytes)) return memory;
  throw std::bad_alloc();
}

void Free(void* memory, std::size_t bytes) {
  if (bytes >= kLargeBlock) {
    FreePages(memory, bytes);
  } else {
    std::free(memory);
  }
}

}  // namespace dbe::scratch_detail
