/*
 * Computes the line differences between two field lists and replays such differences onto a list.
 * CompareFields pairs lines by Id and by the occurrence number from PlacesOf, so repeated Ids
 * match first to first and second to second. ApplyFieldChanges takes changes already resolved to
 * line indices of the list it edits, and moves their fields into it.
 */
#include "catalogue/field_diff.h"

#include <algorithm>

namespace dbe {
namespace {

// Each line's place among the lines of its Id. Records hold a few dozen
// lines, so a scan does better than a table.
std::vector<std::size_t> PlacesOf(const std::vector<TData>& fields) {
  std::vector<std::size_t> places(fields.size(), 0);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    // Scanning backwards stops at the nearest earlier line of the Id, whose place is already
    // final: Ids 7, 3, 7, 7 give 0, 0, 1, 2.
    for (std::size_t j = k; j-- > 0;) {
      if (fields[j].Id == fields[k].Id) {
        places[k] = places[j] + 1;
        break;
      }
    }
  }
  return places;
}

}  // namespace

FieldComparison CompareFields(const TGXObject& before, const TGXObject& after) {
  FieldComparison result;
  std::vector<FieldLineChange>& changes = result.Changes;
  const std::vector<TData>& old_fields = before.Fields;
  const std::vector<TData>& new_fields = after.Fields;
  const std::vector<std::size_t> old_places = PlacesOf(old_fields);
  const std::vector<std::size_t> new_places = PlacesOf(new_fields);
  std::vector<bool> kept(old_fields.size(), false);
  // The lines kept keep their order when their lines before, taken in the
  // order after, rise; the lines added then go in at their places.
  std::size_t last_kept = 0;
  bool any_kept = false;
  for (std::size_t k = 0; k < new_fields.size(); ++k) {
    const TData& field = new_fields[k];
    std::size_t j = 0;
    // An Id and place together name at most one old line, so the first hit is the only one.
    while (j < old_fields.size() &&
           (old_fields[j].Id != field.Id || old_places[j] != new_places[k])) {
      ++j;
    }
    if (j == old_fields.size()) {
      changes.push_back({FieldLineChange::Kind::kAdded, field.Id, new_places[k], 0, k});
      continue;
    }
    kept[j] = true;
    if (any_kept && j < last_kept) result.OrderChanged = true;
    last_kept = j;
    any_kept = true;
    if (old_fields[j].Bytes != field.Bytes) {
      changes.push_back({FieldLineChange::Kind::kChanged, field.Id, new_places[k], j, k});
    }
  }
  // Taking away the first of two lines of one Id therefore shows the second as removed, and the
  // first as changed if their values differ.
  for (std::size_t j = 0; j < old_fields.size(); ++j) {
    if (!kept[j]) {
      changes.push_back({FieldLineChange::Kind::kRemoved, old_fields[j].Id, old_places[j], j, 0});
    }
  }
  return result;
}

void ApplyFieldChanges(std::vector<TData>& fields, std::vector<PlacedFieldLineChange> changes) {
  std::vector<bool> removed(fields.size(), false);
  std::vector<PlacedFieldLineChange*> added;
  for (PlacedFieldLineChange& c : changes) {
    switch (c.What) {
      case FieldLineChange::Kind::kChanged:
        if (c.Line < fields.size()) fields[c.Line] = std::move(c.Field);
        break;
      case FieldLineChange::Kind::kRemoved:
        // Removal is only marked here, so that the Line of each changed or removed entry still
        // refers to the original numbering.
        if (c.Line < fields.size()) removed[c.Line] = true;
        break;
      case FieldLineChange::Kind::kAdded:
        added.push_back(&c);
        break;
    }
  }
  std::vector<TData> kept;
  kept.reserve(fields.size() + added.size());
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (!removed[k]) kept.push_back(std::move(fields[k]));
  }
  // Each added Line is a position in the finished list, so the lowest goes in first: adding x at 0
  // and y at 2 to the single line b gives x, b, y.
  std::stable_sort(added.begin(), added.end(),
                   [](const PlacedFieldLineChange* a, const PlacedFieldLineChange* b) {
                     return a->Line < b->Line;
                   });
  for (PlacedFieldLineChange* c : added) {
    // A place past the end appends the line.
    const std::size_t at = std::min(c->Line, kept.size());
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), std::move(c->Field));
  }
  fields = std::move(kept);
}

}  // namespace dbe
