/*
 * Manages one raw buffer by hand, with its size, capacity and position. Growth goes through
 * Reserve, which uses the malloc family below kLargeBlock and page memory from there on. Clear
 * chooses the matching release from capacity_ alone, so capacity_ must always agree with where
 * data_ came from. The position may lie beyond the end: Read then gives nothing, and Write fills
 * the gap.
 */
#include "platform/memory_image.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/page_memory.h"

namespace dbe {

MemoryImage::~MemoryImage() { Clear(); }

// The member initializers have already made this an empty image, so the Clear inside the
// assignment has nothing to release.
MemoryImage::MemoryImage(const MemoryImage& other) { *this = other; }

MemoryImage::MemoryImage(MemoryImage&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      position_(std::exchange(other.position_, 0)) {}

MemoryImage& MemoryImage::operator=(MemoryImage&& other) noexcept {
  if (this == &other) return *this;
  Clear();
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  position_ = std::exchange(other.position_, 0);
  return *this;
}

MemoryImage& MemoryImage::operator=(const MemoryImage& other) {
  if (this == &other) return *this;
  // The old content is released before the new room is taken, so a bad_alloc here leaves this
  // image empty.
  std::uint8_t* bytes = ResetForFill(other.size_);
  if (other.size_ > 0) std::memcpy(bytes, other.data_, other.size_);
  position_ = other.position_;
  return *this;
}

std::uint64_t MemoryImage::Seek(std::int64_t offset, Origin origin) {
  std::int64_t base = 0;
  switch (origin) {
    case Origin::kBegin:
      base = 0;
      break;
    case Origin::kCurrent:
      base = static_cast<std::int64_t>(position_);
      break;
    case Origin::kEnd:
      base = static_cast<std::int64_t>(size_);
      break;
  }
  std::int64_t target;
  // With size_ 10, Seek(-20, kEnd) gives -10 and becomes 0; a sum too large for 64 signed bits
  // becomes INT64_MAX.
  if (__builtin_add_overflow(base, offset, &target) || target < 0)
    target = offset < 0 ? 0 : INT64_MAX;
  position_ = static_cast<std::uint64_t>(target);
  return position_;
}

std::size_t MemoryImage::Read(void* buffer, std::size_t n) {
  if (position_ >= size_) return 0;
  std::size_t available = size_ - static_cast<std::size_t>(position_);
  std::size_t count = std::min(n, available);
  if (count > 0) std::memcpy(buffer, data_ + position_, count);
  position_ += count;
  return count;
}

void MemoryImage::Write(const void* buffer, std::size_t n) {
  if (n == 0) return;
  std::uint64_t end = position_ + n;
  // The first test catches a wrapped 64-bit sum, the second keeps the narrowing and the growth sum
  // below within size_t.
  if (end < position_ || end > SIZE_MAX / 2) throw std::bad_alloc();
  if (end > capacity_) {
    // Growing by half and 4096 more keeps small appends from reallocating each time: capacity 8192
    // and end 8200 give 16384.
    std::size_t grown = capacity_ + capacity_ / 2 + 4096;
    Reserve(std::max<std::size_t>(static_cast<std::size_t>(end), grown));
  }
  if (position_ > size_) std::memset(data_ + size_, 0, position_ - size_);
  std::memcpy(data_ + position_, buffer, n);
  position_ = end;
  size_ = std::max<std::size_t>(size_, static_cast<std::size_t>(end));
}

std::uint8_t* MemoryImage::ExtendBeyondRoom(std::size_t n) {
  const std::size_t at = size_;
  // Compared by subtraction, since at + n could wrap.
  if (n > SIZE_MAX / 2 - at) throw std::bad_alloc();
  if (at + n > capacity_) Reserve(std::max(at + n, capacity_ + capacity_ / 2 + 4096));
  size_ = at + n;
  position_ = size_;
  return data_ + at;
}

std::uint8_t* MemoryImage::ResetForFill(std::size_t n) {
  Clear();
  Reserve(n);
  size_ = n;
  return data_;
}

void MemoryImage::Clear() {
  if (capacity_ >= kLargeBlock) {
    FreePages(data_, capacity_);
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  position_ = 0;
}

void MemoryImage::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  void* grown;
  // Here the old block is from malloc too, or null, as capacity_ is smaller still. A failed
  // realloc leaves it untouched, so the image stays whole.
  if (capacity < kLargeBlock) {
    grown = std::realloc(data_, capacity);
    if (grown == nullptr) throw std::bad_alloc();
  } else if (capacity_ >= kLargeBlock) {
    capacity = PageRounded(capacity);
    grown = ResizePages(data_, capacity_, capacity);
  } else {
    // Rounded before it is stored, because Clear passes capacity_ to FreePages as the block's
    // length.
    capacity = PageRounded(capacity);
    grown = AllocatePages(capacity);
    if (size_ > 0) std::memcpy(grown, data_, size_);
    std::free(data_);
  }
  data_ = static_cast<std::uint8_t*>(grown);
  capacity_ = capacity;
}

}  // namespace dbe
