// The field lines that turn one record into another: lines whose value
// changed, lines added and lines removed. A line is named by its field's Id
// and its place among the record's lines of that Id, so that a change still
// finds its line in a record that gained or lost lines of other fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "db/object_record.h"

namespace dbe {

struct FieldLineChange {
  enum class Kind : std::uint8_t { kChanged, kAdded, kRemoved };
  Kind What = Kind::kChanged;
  std::uint32_t Id = 0;
  // Its place among the lines of its Id: in the record before for a changed
  // or removed line, in the record after for an added one.
  std::size_t Place = 0;
  // Index of the line in Fields of the record before (changed, removed) and
  // of the record after (changed, added); an added line goes to that place.
  std::size_t Before = 0;
  std::size_t After = 0;
};

struct FieldComparison {
  // The lines changed and added in the order of the record after, then the
  // lines removed; the lines of each Id pair by their place among them.
  std::vector<FieldLineChange> Changes;
  // The lines kept are in another order: ApplyFieldChanges of Changes does not
  // give the record after.
  bool OrderChanged = false;
};
FieldComparison CompareFields(const TGXObject& before, const TGXObject& after);

// One change as the record it is applied to finds it: the index of its line
// there (changed, removed), or where an added line goes (its After).
struct PlacedFieldLineChange {
  FieldLineChange::Kind What = FieldLineChange::Kind::kChanged;
  std::size_t Line = 0;
  TData Field;  // the line's field after the change (changed, added)
};

// Applies changes to the fields: removed lines go, changed lines take their
// new field, and added lines go in at their places in ascending order, so that
// the lines kept keep their order. Two changes of one line are not checked
// for here: the caller does not make them.
void ApplyFieldChanges(std::vector<TData>& fields, std::vector<PlacedFieldLineChange> changes);

}  // namespace dbe
