// The patch that turns one data base into another, from their differences.
// Applied to the data base before (patch_apply.h), it gives the data base
// after byte for byte.
#pragma once

#include "catalogue/database_diff.h"
#include "catalogue/patch.h"
#include "db/field_list.h"

namespace dbe {

Patch MakePatch(const DataBase& before, const DataBase& after, const DataBaseDiff& diff);

// The fields of a record as they lie in its image; false, with no fields,
// when the record is not whole fields (a field runs past its end or the
// image's).
bool ReadWholeFields(const MemoryImage& image, const TRec& rec, TGXObject* object);

// A new field of the Id holding the value text, stored by the window's rule
// (a number field's 4 bytes, a text and its NUL); false when no text gives
// the field its bytes (one the window shows as bytes).
bool StoreNewField(std::uint32_t id, std::string_view text, const TGXFieldList& fields,
                   bool text_record, TData* field);

// A field's value as a patch holds it: its value text, with its bytes when
// storing that text by the window's rule would not give them back. A text
// record's field is a text value.
PatchValue ValueOf(const TData& field, const TGXFieldList& fields, bool text_record);

}  // namespace dbe
