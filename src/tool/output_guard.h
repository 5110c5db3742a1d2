// Where a command writes a file the user names (export --output, diff
// --patch): through a pipe or a device as it is, through a link to the plain
// file it leads to, and never in place of a file of a data base, of this
// folder or any other, however the name is spelt.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "tool/output_sink.h"

namespace dbe {

// FindOutputTarget, then the refusal of a data-base file's name; `what`
// ("the export") names the output in the message.
Status FindGuardedTarget(FileSystem& fs, const std::string& folder, const std::string& name,
                         std::string_view what, OutputTarget* target);

}  // namespace dbe
