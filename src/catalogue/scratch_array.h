// A large, short-lived array that is written before it is read: no zeroing,
// and, where the system offers them, backed by huge pages. A million-name
// scratch array takes some 17,000 page faults of 4 KiB, which on a virtual
// machine cost more than the work done in the memory; in 2 MiB pages it
// takes a few dozen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace dbe {

namespace scratch_detail {
// Memory for `bytes` bytes, released with std::free; throws std::bad_alloc
// like any standard container when there is none.
void* Allocate(std::size_t bytes);
}  // namespace scratch_detail

template <typename T>
class ScratchArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  explicit ScratchArray(std::size_t count) : count_(count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    data_.reset(static_cast<T*>(scratch_detail::Allocate(count * sizeof(T))));
  }

  T& operator[](std::size_t i) { return data_.get()[i]; }
  const T& operator[](std::size_t i) const { return data_.get()[i]; }
  T* data() { return data_.get(); }
  std::size_t size() const { return count_; }

 private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> data_;
  std::size_t count_;
};

}  // namespace dbe
