// Little-endian numbers as explicit bytes, and a bounds-checked cursor over a
// byte range. Every on-disk number of the data base and of the archives goes
// through here; nothing casts a byte buffer to a struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace dbe {

inline void EncodeFixed32(std::uint8_t* dst, std::uint32_t value) {
  dst[0] = static_cast<std::uint8_t>(value);
  dst[1] = static_cast<std::uint8_t>(value >> 8);
  dst[2] = static_cast<std::uint8_t>(value >> 16);
  dst[3] = static_cast<std::uint8_t>(value >> 24);
}

inline std::uint32_t DecodeFixed32(const std::uint8_t* src) {
  return static_cast<std::uint32_t>(src[0]) | (static_cast<std::uint32_t>(src[1]) << 8) |
         (static_cast<std::uint32_t>(src[2]) << 16) | (static_cast<std::uint32_t>(src[3]) << 24);
}

inline void EncodeFixed64(std::uint8_t* dst, std::uint64_t value) {
  EncodeFixed32(dst, static_cast<std::uint32_t>(value));
  EncodeFixed32(dst + 4, static_cast<std::uint32_t>(value >> 32));
}

inline std::uint64_t DecodeFixed64(const std::uint8_t* src) {
  return static_cast<std::uint64_t>(DecodeFixed32(src)) |
         (static_cast<std::uint64_t>(DecodeFixed32(src + 4)) << 32);
}

inline void PutFixed32(std::vector<std::uint8_t>* dst, std::uint32_t value) {
  std::uint8_t buf[4];
  EncodeFixed32(buf, value);
  dst->insert(dst->end(), buf, buf + 4);
}

inline void PutFixed64(std::vector<std::uint8_t>* dst, std::uint64_t value) {
  std::uint8_t buf[8];
  EncodeFixed64(buf, value);
  dst->insert(dst->end(), buf, buf + 8);
}

inline void PutBytes(std::vector<std::uint8_t>* dst, std::span<const std::uint8_t> bytes) {
  dst->insert(dst->end(), bytes.begin(), bytes.end());
}

// Reads numbers and byte runs from a fixed range; every read reports whether
// the range held enough bytes, and a failed read consumes nothing.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }

  bool ReadFixed32(std::uint32_t* value) {
    if (remaining() < 4) return false;
    *value = DecodeFixed32(bytes_.data() + pos_);
    pos_ += 4;
    return true;
  }

  bool ReadFixed64(std::uint64_t* value) {
    if (remaining() < 8) return false;
    *value = DecodeFixed64(bytes_.data() + pos_);
    pos_ += 8;
    return true;
  }

  bool ReadBytes(std::size_t n, std::span<const std::uint8_t>* out) {
    if (remaining() < n) return false;
    *out = bytes_.subspan(pos_, n);
    pos_ += n;
    return true;
  }

  bool Skip(std::size_t n) {
    if (remaining() < n) return false;
    pos_ += n;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace dbe
