// A bounded byte copy: exactly `count` bytes, or nothing at all when either
// range is too short for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/status.h"

namespace dbe {

// Copies the first `count` bytes of source to the start of destination (the
// two may overlap). A caller that needs a terminating NUL counts it. Fails,
// copying nothing, when count exceeds the size of either range.
Status CopyBytes(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination,
                 std::size_t count);

}  // namespace dbe
