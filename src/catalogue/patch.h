// A patch: the changes that turn one data base into another, each naming the
// record it changes by what it holds, not by its record number, so that it
// applies to a data base that has changed since (see patch_apply.h). The
// file form is dbtool's (tool/patch_file.h); here are only the changes.
//
// Texts are Windows-1251. A value is the text of a display line's value and,
// when that text does not give the field's bytes back exactly as the window
// stores it, the bytes themselves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/field_diff.h"
#include "db/trec.h"

namespace dbe {

struct PatchValue {
  std::string Text;
  std::optional<std::vector<std::uint8_t>> Bytes;  // when given, the bytes
};

// One field of a whole record: its Id and value.
struct PatchField {
  std::uint32_t Id = 0;
  PatchValue Value;
};

// A record's content: whole fields, or bytes for a record that is not whole
// fields.
struct PatchContent {
  std::vector<PatchField> Fields;
  std::optional<std::vector<std::uint8_t>> Bytes;
};

// One field line changed, added or removed (see field_diff.h for Place and
// for where an added line goes: At).
struct PatchLine {
  FieldLineChange::Kind What = FieldLineChange::Kind::kChanged;
  std::uint32_t Id = 0;
  std::size_t Place = 0;
  std::size_t At = 0;
  std::optional<PatchValue> Before;  // changed, removed
  std::optional<PatchValue> After;   // changed, added
};

struct PatchChange {
  enum class Kind : std::uint8_t { kChanged, kAdded, kRemoved };
  Kind What = Kind::kChanged;
  bool Text = false;  // a record of quest.ind, not of db.ind
  // The record as the data base before holds it (the data base after, for an
  // added one): all 32 bytes of its name, its place among the records of
  // that name (by the name up to its NUL), its category.
  std::array<std::uint8_t, kNameSize> Name{};
  std::size_t Place = 0;
  std::uint32_t Category = 0;
  // Changed: a new name, a new category.
  std::optional<std::array<std::uint8_t, kNameSize>> NewName;
  std::optional<std::uint32_t> NewCategory;
  // Added or moved: its record number in the data base after.
  std::optional<std::uint32_t> Record;
  // Changed: the lines, or the whole record before and after (a record that
  // is not whole fields on one side, or whose lines changed their order).
  std::vector<PatchLine> Lines;
  std::optional<PatchContent> WholeBefore;
  std::optional<PatchContent> WholeAfter;
  // Added: what it holds; removed: what it held, to be checked, and how many
  // records of its name there were (so that one of several namesakes that
  // is no longer there is told from one that changed).
  PatchContent Content;
  std::uint32_t Namesakes = 1;
};

struct Patch {
  std::vector<PatchChange> Changes;
};

}  // namespace dbe
