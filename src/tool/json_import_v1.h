// The reader of version 1 of the JSON form (export_format.h): one JSON
// document, in whatever layout of lines, read as any JSON document is.
#pragma once

#include <string_view>

#include "platform/status.h"
#include "tool/json_import_records.h"
#include "tool/json_import_text.h"

namespace dbe {

// Reads the document from its first line, the line handed out last, to the
// end of the file. The document is held whole: its layout may put any part
// of it on any line.
Status ReadJsonVersion1(ImportText& text, RecordImporter& records, std::string_view first_line);

}  // namespace dbe
