// A large, short-lived array that is written before it is read: no zeroing,
// and, where the system offers them, backed by huge pages. A million-name
// scratch array takes some 17,000 page faults of 4 KiB, which on a virtual
// machine cost more than the work done in the memory; in 2 MiB pages it
// takes a few dozen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace dbe {

namespace scratch_detail {
// Memory for `bytes` bytes; throws std::bad_alloc like any standard
// container when there is none.
void* Allocate(std::size_t bytes);
void Free(void* memory, std::size_t bytes);
}  // namespace scratch_detail

template <typename T>
class ScratchArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  explicit ScratchArray(std::size_t count) : count_(count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    data_ = static_cast<T*>(scratch_detail::Allocate(count * sizeof(T)));
  }
  ~ScratchArray() { scratch_detail::Free(data_, count_ * sizeof(T)); }
  ScratchArray(const ScratchArray&) = delete;
  ScratchArray& operator=(const ScratchArray&) = delete;

  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* data() { return data_; }
  std::size_t size() const { return count_; }

 private:
  T* data_;
  std::size_t count_;
};

}  // namespace dbe
