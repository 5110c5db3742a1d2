// The index record of db.ind and quest.ind: 44 bytes, the same in the file
// and in memory. The i-th record of an index is record number i.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace dbe {

constexpr std::size_t kNameSize = 32;

struct TRec {
  std::uint32_t Kind = 0;                      // category code
  std::array<std::uint8_t, kNameSize> Name{};  // Windows-1251, NUL-ended unless all 32 are used
  std::uint32_t Offset = 0;                    // of the record in its .dat image
  std::uint32_t Size = 0;                      // of the record in bytes
};

using TRecs = std::vector<TRec>;

constexpr std::size_t kRecSize = 4 + kNameSize + 4 + 4;
static_assert(kRecSize == 44);

// Byte layout of one index record.
void EncodeRec(const TRec& rec, std::uint8_t* dst);
TRec DecodeRec(const std::uint8_t* src);

// The text of a 32-byte name: the bytes up to the first NUL, all 32 when
// none is NUL. Bytes after the NUL stay in the record but are not the name.
inline std::string_view NameText(const std::array<std::uint8_t, kNameSize>& name) {
  const void* nul = std::memchr(name.data(), 0, kNameSize);
  const std::size_t length =
      nul == nullptr
          ? kNameSize
          : static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - name.data());
  return std::string_view(reinterpret_cast<const char*>(name.data()), length);
}

// "Record number" in messages; a record number that means "none".
constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;

}  // namespace dbe
