// An object name in a form that compares and hashes in a few word
// operations: the 32 bytes of a Name field as four 64-bit words with every
// byte from the first NUL on set to zero. The bytes before the first NUL are
// never zero, so two names (same length, same bytes) are equal exactly when
// their keys are.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "db/trec.h"

namespace dbe {

static_assert(std::endian::native == std::endian::little,
              "name words are read little-endian: byte k is bits 8k to 8k+7");

struct NameKey {
  std::array<std::uint64_t, 4> Words;

  // Word by word, without a call to memcmp.
  friend bool operator==(const NameKey& a, const NameKey& b) {
    return ((a.Words[0] ^ b.Words[0]) | (a.Words[1] ^ b.Words[1]) | (a.Words[2] ^ b.Words[2]) |
            (a.Words[3] ^ b.Words[3])) == 0;
  }
};
static_assert(sizeof(NameKey) == kNameSize);

inline NameKey KeyOfName(const std::array<std::uint8_t, kNameSize>& name) {
  constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  NameKey key;
  std::memcpy(key.Words.data(), name.data(), kNameSize);
  // Position of the first NUL, without branches: in each word the lowest set
  // bit of the zero-byte mask marks its first zero byte exactly.
  unsigned length = kNameSize;
  for (unsigned w = 0; w < 4; ++w) {
    const std::uint64_t word = key.Words[w];
    const std::uint64_t zeros = (word - kLowBits) & ~word & kHighBits;
    const unsigned at =
        zeros != 0 ? 8 * w + static_cast<unsigned>(std::countr_zero(zeros)) / 8 : kNameSize;
    length = at < length ? at : length;
  }
  for (unsigned w = 0; w < 4; ++w) {
    const unsigned kept = length > 8 * w ? (length - 8 * w > 8 ? 8 : length - 8 * w) : 0;
    key.Words[w] &= kept == 8 ? ~0ull : (std::uint64_t{1} << (8 * kept)) - 1;
  }
  return key;
}

// A well-mixed 64-bit hash of the key: every bit depends on every byte.
inline std::uint64_t HashOfKey(const NameKey& key) {
  // Odd multipliers map each word one to one; the final 128-bit product
  // spreads every bit over the whole hash.
  const std::uint64_t h = key.Words[0] * 0x9E3779B97F4A7C15ull ^
                          std::rotl(key.Words[1] * 0xC2B2AE3D27D4EB4Full, 21) ^
                          std::rotl(key.Words[2] * 0x165667B19E3779F9ull, 42) ^
                          std::rotl(key.Words[3] * 0xD6E8FEB86659FD93ull, 13);
  const unsigned __int128 product =
      static_cast<unsigned __int128>(h ^ 0xA0761D6478BD642Full) * 0xE7037ED1A0B428DBull;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

}  // namespace dbe
