/*
 * Checks the count against both ranges before any byte moves, so a refusal leaves the destination
 * unchanged.
 */
#include "catalogue/copy_bytes.h"

#include <cstring>
#include <string>

#include "platform/message_catalogue.h"

namespace dbe {

Status CopyBytes(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination,
                 std::size_t count) {
  if (count > source.size() || count > destination.size()) {
    return Status::Error(
        Message(CoreMessage::kCannotCopyBytes,
                {{"count", count}, {"from_size", source.size()}, {"to_size", destination.size()}}));
  }
  // An empty span may hold a null pointer, which memmove must not be given even for zero bytes.
  if (count != 0) std::memmove(destination.data(), source.data(), count);
  return Status::Ok();
}

}  // namespace dbe
