// One fuzz input cut into several files: a header of one little-endian
// 32-bit length per part, then the parts back to back. A length of
// 0xFFFFFFFF means "this file does not exist"; a length running past the end
// of the input takes what is left.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/coding.h"

namespace dbe::fuzz {

constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;

inline std::vector<std::optional<std::vector<std::uint8_t>>> SplitInput(const std::uint8_t* data,
                                                                        std::size_t size,
                                                                        std::size_t parts) {
  std::vector<std::optional<std::vector<std::uint8_t>>> out(parts);
  const std::size_t header = 4 * parts;
  if (size < header) return out;
  std::size_t pos = header;
  for (std::size_t i = 0; i < parts; ++i) {
    const std::uint32_t length = DecodeFixed32(data + 4 * i);
    if (length == kAbsent) continue;
    const std::size_t take = std::min<std::size_t>(length, size - pos);
    out[i].emplace(data + pos, data + pos + take);
    pos += take;
  }
  return out;
}

inline std::vector<std::uint8_t> JoinInput(
    const std::vector<std::optional<std::vector<std::uint8_t>>>& parts) {
  std::vector<std::uint8_t> out;
  for (const auto& part : parts) {
    PutFixed32(&out, part ? static_cast<std::uint32_t>(part->size()) : kAbsent);
  }
  for (const auto& part : parts) {
    if (part) out.insert(out.end(), part->begin(), part->end());
  }
  return out;
}

}  // namespace dbe::fuzz
