// One object as a view shows it and edits it before it is written back: its
// fields as decoded, the display line of each, and the game texts of its
// text record. Edits of a draft change only the draft; the editing session
// writes a draft back into the data base (see editing_session.h).
//
// Lines are Windows-1251. Lines[i] belongs to Object.Fields[i] at all times:
// a field line added or removed adds or removes both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/field_list.h"
#include "db/object_record.h"
#include "db/trec.h"
#include "platform/status.h"

namespace dbe {

struct ObjectDraft {
  std::uint32_t Record = kNoRecord;  // its index record
  TGXObject Object;                  // its fields as decoded; Object.RecIndex == Record
  std::vector<std::string> Lines;    // "name: value" of each field, as shown
  std::uint32_t TextRecord = kNoRecord;  // kNoRecord: the object has no game texts
  TGXObject Text;                        // its text record as decoded
  std::string GameName;                  // empty without a text record
  std::string GameDescription;
  // A write stores every line into its field, as the window's "Запись в БД"
  // does. A change of a few values (a table imported) sets this: then only
  // the lines that differ from their field's own line are stored, the other
  // fields keep their bytes, and the text record is written only when the
  // game texts differ from those it holds.
  bool OnlyChangedLines = false;
};

// Gives line `line` the value text `value`, keeping the field's name in front
// of it. The value is stored into the field's bytes only when the draft is
// written back, by the window's rule.
Status SetLineValue(ObjectDraft& draft, const TGXFieldList& fields, std::size_t line,
                    std::string_view value);

// Adds a line of the field `id` (a field of the dictionary) with the value
// text `value` before line `at` (at == Lines.size(): at the end).
Status InsertFieldLine(ObjectDraft& draft, const TGXFieldList& fields, std::size_t at,
                       std::uint32_t id, std::string_view value);

// Removes line `line` and its field.
Status RemoveFieldLine(ObjectDraft& draft, std::size_t line);

}  // namespace dbe
