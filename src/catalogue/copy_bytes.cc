#include "catalogue/copy_bytes.h"

#include <cstring>
#include <string>

namespace dbe {

Status CopyBytes(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination,
                 std::size_t count) {
  if (count > source.size() || count > destination.size()) {
    return Status::Error("cannot copy " + std::to_string(count) + " bytes from " +
                         std::to_string(source.size()) + " bytes into " +
                         std::to_string(destination.size()) + " bytes");
  }
  if (count != 0) std::memmove(destination.data(), source.data(), count);
  return Status::Ok();
}

}  // namespace dbe
