#include "platform/page_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace dbe {
namespace {

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

void AdvisePages([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  // Only advice: without huge pages the memory works the same, in small pages.
  if (bytes >= kLargeBlock) madvise(block, bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace

void AdviseHugePages(void* block, std::size_t bytes) {
  if (block == nullptr || bytes < kLargeBlock) return;
  const std::uintptr_t page = PageSize();
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + bytes) / page * page;
  if (end > first) AdvisePages(reinterpret_cast<void*>(first), end - first);
}

std::size_t PageRounded(std::size_t bytes) {
  const std::size_t page = PageSize();
  if (bytes == 0) return page;
  if (bytes > SIZE_MAX - page) throw std::bad_alloc();
  return (bytes + page - 1) / page * page;
}

void* AllocatePages(std::size_t bytes) {
  bytes = PageRounded(bytes);
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  AdvisePages(block, bytes);
  return block;
}

void* ResizePages(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  old_bytes = PageRounded(old_bytes);
  new_bytes = PageRounded(new_bytes);
  if (old_bytes == new_bytes) return block;
  // The advice belongs to the mapping and moves with it.
  void* moved = mremap(block, old_bytes, new_bytes, MREMAP_MAYMOVE);
  if (moved == MAP_FAILED) throw std::bad_alloc();
  AdvisePages(moved, new_bytes);
  return moved;
}

void FreePages(void* block, std::size_t bytes) {
  if (block != nullptr) munmap(block, PageRounded(bytes));
}

}  // namespace dbe
