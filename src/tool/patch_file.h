// The file form of a patch (catalogue/patch.h): JSON Lines like the export's,
// readable in a text editor and by `git diff`. The lines, in this order:
//
//   {"format":"dbeditor-patch","version":1}
//   {"object":"changed","name":NAME,"place":K,"category":C,...}   one a change
//   {"text":"added","name":NAME,"place":K,"category":C,...}
//   {"end":true,"changes":N}
//
// "object" (a record of db.ind) or "text" (a record of quest.ind) is
// "changed", "added" or "removed". NAME, K and C name the record: its name,
// its place among the records of that name (from 0) and its category, as the
// data base before holds it (after, for an added one), with "name_bytes": HEX
// (all 32 bytes) when the bytes after the name are not all zero.
//
// A changed record may have "new_name" (and "new_name_bytes"),
// "new_category", "record": R when it moved (its record number after), and
// "lines": [LINE, ...] or, for a record that is not whole fields on one side
// or whose lines changed their order, "before": {CONTENT} and
// "after": {CONTENT}. A LINE is
//   {"line":FIELD,"place":K,"before":VALUE,"after":VALUE}   a value changed
//   {"line":FIELD,"place":K,"at":I,"after":VALUE}           a line added (I: its line after)
//   {"line":FIELD,"place":K,"before":VALUE}                 a line removed
// with K the line's place among the lines of that field, and "before_bytes"
// or "after_bytes": HEX beside a VALUE whose text does not give the bytes.
// An added record has "record": R and its CONTENT; a removed one the CONTENT it
// had, and "namesakes": N when N records had its name. CONTENT is "fields": [[FIELD, VALUE], [FIELD, VALUE, HEX], ...] or
// "bytes": HEX.
//
// FIELD is an object field's dictionary name ("#17" for an Id the dictionary
// does not describe, or shares with another name), and a text record's "game
// name", "game description" or "#Id". VALUE is the value text of the display
// line (for a text record's field, its text). Names and texts are UTF-8.
#pragma once

#include <string>

#include "catalogue/patch.h"
#include "db/database.h"
#include "platform/file_system.h"
#include "tool/output_sink.h"

namespace dbe {

inline constexpr std::string_view kPatchFormatName = "dbeditor-patch";
inline constexpr std::uint64_t kPatchFormatVersion = 1;

// Field names are the dictionary's of `db`.
Status WritePatch(const Patch& patch, const TGXFieldList& fields, OutputSink& sink);

// Reads a whole patch file; a file that is not a patch, is damaged or cut
// short (no end line, or not as many changes as it says) is an error naming
// the line and column.
Status ReadPatch(SequentialFile& file, const TGXFieldList& fields, Patch* patch);

}  // namespace dbe
