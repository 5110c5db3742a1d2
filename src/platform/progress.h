// How far a long operation has come, for a window that shows it moving.
// Called on the thread that does the work, with `done` never decreasing and
// never above `total`; an empty Progress is simply not called.
#pragma once

#include <cstdint>
#include <functional>

namespace dbe {

using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;

}  // namespace dbe
