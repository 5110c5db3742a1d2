// The reader of version 2 of the JSON form (export_format.h): JSON Lines, a
// line for each dictionary entry, object and text record, and the end line.
#pragma once

#include <string_view>

#include "platform/status.h"
#include "tool/json_import_records.h"
#include "tool/json_import_text.h"

namespace dbe {

// Reads the file from its head line, the line handed out last, to its end.
Status ReadJsonVersion2(ImportText& text, RecordImporter& records, std::string_view head);

}  // namespace dbe
