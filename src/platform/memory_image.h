// A growable byte buffer with a current position: the in-memory copy of a
// whole record file. Reads stop at the end; writes past the end grow it (a
// gap left by a position beyond the end is filled with zeros).
//
// The buffer is not zero-filled when a file is read into it, so loading a
// large file costs one allocation and one read. Large images live in pages
// of their own (see page_memory.h), so that they grow without copying.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace dbe {

class MemoryImage {
 public:
  enum class Origin { kBegin, kCurrent, kEnd };

  MemoryImage() = default;
  ~MemoryImage();
  MemoryImage(const MemoryImage& other);
  MemoryImage& operator=(const MemoryImage& other);
  MemoryImage(MemoryImage&& other) noexcept;
  MemoryImage& operator=(MemoryImage&& other) noexcept;

  std::uint64_t Size() const { return size_; }
  std::uint64_t Position() const { return position_; }

  // Moves the position and returns the new one; a position before the start
  // is taken as the start.
  std::uint64_t Seek(std::int64_t offset, Origin origin);

  // Copies up to n bytes from the position; returns how many were copied.
  std::size_t Read(void* buffer, std::size_t n);

  // Writes n bytes at the position, growing the image when needed.
  void Write(const void* buffer, std::size_t n);

  // Makes the image n bytes longer at its end and returns where the new
  // bytes start, for the caller to fill (their content is undefined until
  // then); the position moves to the new end. Writing a record piece by
  // piece this way copies it once.
  std::uint8_t* Extend(std::size_t n) {
    if (n > capacity_ - size_) return ExtendBeyondRoom(n);
    const std::size_t at = size_;
    size_ = at + n;
    position_ = size_;
    return data_ + at;
  }

  // Makes the image n bytes long when it is longer, for a writer that takes
  // back bytes it added; the room stays. The position moves to the end.
  void Truncate(std::size_t n) {
    if (n < size_) size_ = n;
    position_ = size_;
  }

  // Makes the image exactly n bytes long with undefined content and the
  // position at 0; used to read a file straight into it. Returns the bytes.
  std::uint8_t* ResetForFill(std::size_t n);

  // Throws away the content.
  void Clear();

  // Makes room for the image to grow to `capacity` bytes without moving. A
  // large room is address space only until it is written.
  void Reserve(std::size_t capacity);

  std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }
  const std::uint8_t* Data() const { return data_; }

  // True when [offset, offset + size) lies inside the image.
  bool Contains(std::uint64_t offset, std::uint64_t size) const {
    return offset <= size_ && size <= size_ - offset;
  }

 private:
  std::uint8_t* ExtendBeyondRoom(std::size_t n);
  // From malloc below kLargeBlock bytes of capacity, from AllocatePages at
  // and above.
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::uint64_t position_ = 0;
};

}  // namespace dbe
