#include "platform/memory_image.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace dbe {

MemoryImage::MemoryImage(const MemoryImage& other) { *this = other; }

MemoryImage& MemoryImage::operator=(const MemoryImage& other) {
  if (this == &other) return *this;
  std::uint8_t* bytes = ResetForFill(other.size_);
  if (other.size_ > 0) std::memcpy(bytes, other.data_.get(), other.size_);
  position_ = other.position_;
  return *this;
}

std::uint64_t MemoryImage::Seek(std::int64_t offset, Origin origin) {
  std::int64_t base = 0;
  switch (origin) {
    case Origin::kBegin: base = 0; break;
    case Origin::kCurrent: base = static_cast<std::int64_t>(position_); break;
    case Origin::kEnd: base = static_cast<std::int64_t>(size_); break;
  }
  std::int64_t target;
  if (__builtin_add_overflow(base, offset, &target) || target < 0) target = offset < 0 ? 0 : INT64_MAX;
  position_ = static_cast<std::uint64_t>(target);
  return position_;
}

std::size_t MemoryImage::Read(void* buffer, std::size_t n) {
  if (position_ >= size_) return 0;
  std::size_t available = size_ - static_cast<std::size_t>(position_);
  std::size_t count = std::min(n, available);
  if (count > 0) std::memcpy(buffer, data_.get() + position_, count);
  position_ += count;
  return count;
}

void MemoryImage::Write(const void* buffer, std::size_t n) {
  if (n == 0) return;
  std::uint64_t end = position_ + n;
  if (end < position_ || end > SIZE_MAX / 2) throw std::bad_alloc();
  if (end > capacity_) {
    std::size_t grown = capacity_ + capacity_ / 2 + 4096;
    Reserve(std::max<std::size_t>(static_cast<std::size_t>(end), grown));
  }
  if (position_ > size_) std::memset(data_.get() + size_, 0, position_ - size_);
  std::memcpy(data_.get() + position_, buffer, n);
  position_ = end;
  size_ = std::max<std::size_t>(size_, static_cast<std::size_t>(end));
}

std::uint8_t* MemoryImage::ResetForFill(std::size_t n) {
  Clear();
  Reserve(n);
  size_ = n;
  return data_.get();
}

void MemoryImage::Clear() {
  data_.reset();
  size_ = 0;
  capacity_ = 0;
  position_ = 0;
}

void MemoryImage::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  void* grown = std::realloc(data_.get(), capacity);
  if (grown == nullptr) throw std::bad_alloc();
  data_.release();
  data_.reset(static_cast<std::uint8_t*>(grown));
  capacity_ = capacity;
}

}  // namespace dbe
