#include "platform/page_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

std::size_t PageRounded(std::size_t bytes) {
  const std::size_t page = PageSize();
  if (bytes == 0) return page;
  if (bytes > SIZE_MAX - page) throw std::bad_alloc();
  return (bytes + page - 1) / page * page;
}

void* AllocatePages(std::size_t bytes) {
  bytes = PageRounded(bytes);
  if (bytes < kLargeBlock) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return block;
  }
  // Aligned to kLargeBlock: huge pages then fill the block from its start.
  const std::size_t padded = bytes + kLargeBlock;
  if (padded < bytes) throw std::bad_alloc();
  void* raw = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kLargeBlock - 1) / kLargeBlock * kLargeBlock;
  if (aligned > start) munmap(raw, aligned - start);
  if (const std::uintptr_t tail = start + padded - (aligned + bytes); tail > 0) {
    munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  }
  void* block = reinterpret_cast<void*>(aligned);
  AdvisePages(block, bytes);
  return block;
}

void* ResizePages(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  old_bytes = PageRounded(old_bytes);
  new_bytes = PageRounded(new_bytes);
  if (old_bytes == new_bytes) return block;
  // In place where the addresses after the block are free. The advice
  // belongs to the mapping and stays with it.
  if (mremap(block, old_bytes, new_bytes, 0) != MAP_FAILED) {
    AdvisePages(block, new_bytes);
    return block;
  }
  // Else the pages move to a new block, which keeps its alignment.
  void* fresh = AllocatePages(new_bytes);
  if (mremap(block, old_bytes, new_bytes, MREMAP_MAYMOVE | MREMAP_FIXED, fresh) != MAP_FAILED) {
    AdvisePages(fresh, new_bytes);
    return fresh;
  }
  // Where the system cannot move the pages, they are copied.
  std::memcpy(fresh, block, std::min(old_bytes, new_bytes));
  FreePages(block, old_bytes);
  return fresh;
}

void FreePages(void* block, std::size_t bytes) {
  if (block != nullptr) munmap(block, PageRounded(bytes));
}

}  // namespace dbe
