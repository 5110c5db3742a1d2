// What the system says when it refuses a file operation (an errno value), as
// sentences of the catalogue, so that the window can tell it in its own
// language: "db.dat: cannot open: permission denied". Every errno the core
// meets is turned into a message here, and nowhere else.
#pragma once

#include <string>
#include <vector>

#include "platform/message.h"
#include "platform/status.h"

namespace dbe {

// The system's reason, as a sentence: "no such file or folder", or "system
// error 123" for a value that has no sentence of its own.
Message ErrnoReason(int error);

// The kind of failure an errno value is: a missing file or folder, a full
// disk or quota, busy, or any other refusal of the system.
Status::Kind ErrnoKind(int error);

// The failure `sentence` (which names what failed, with {detail} for the
// reason) with its parts, {detail} being the reason, of the kind the value
// gives.
Status ErrnoError(int error, MessageTemplate sentence, std::vector<MessagePart> parts);

// The same for a sentence of one file: {file} is `file`.
Status ErrnoError(const std::string& file, MessageTemplate sentence, int error);

}  // namespace dbe
