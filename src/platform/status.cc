/*
 * Nests a failure's message as one part of a wider message, leaving success untouched.
 */
#include "platform/status.h"

#include "platform/message_catalogue.h"

namespace dbe {

Status Status::Within(Message context) const {
  if (ok()) return *this;
  return Status(
      kind_, Message(CoreMessage::kWithin, {{"context", std::move(context)}, {"detail", what_}}));
}

}  // namespace dbe
