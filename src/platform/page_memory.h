// Large blocks of memory straight from the system, advised to be backed by
// huge pages where the system offers them. A data-base image of 90 MB takes
// some 22,000 page faults of 4 KiB; on a virtual machine these cost more than
// the work done in the memory. In 2 MiB pages it takes a few dozen.
//
// The blocks grow in place where they can (without copying their content),
// and are always whole pages. Below kLargeBlock plain malloc is the better
// choice.
#pragma once

#include <cstddef>

namespace dbe {

constexpr std::size_t kLargeBlock = std::size_t{2} << 20;

// A block of at least `bytes` bytes (rounded up to whole pages), zero-filled
// by the system; a block of kLargeBlock or more starts at a multiple of
// kLargeBlock. Throws std::bad_alloc when there is none.
void* AllocatePages(std::size_t bytes);

// Grows or shrinks a block from AllocatePages, keeping its first
// min(old, new) bytes; the block may move. Throws std::bad_alloc, leaving
// the old block as it was, when there is no memory.
void* ResizePages(void* block, std::size_t old_bytes, std::size_t new_bytes);

// Returns a block from AllocatePages or ResizePages of the given size.
void FreePages(void* block, std::size_t bytes);

// The size a request for `bytes` really takes: whole pages.
std::size_t PageRounded(std::size_t bytes);

}  // namespace dbe
