#include "catalogue/field_diff.h"

#include <algorithm>
#include <unordered_map>

namespace dbe {
namespace {

bool SameField(const TData& a, const TData& b) { return a.Id == b.Id && a.Bytes == b.Bytes; }

std::vector<PlacedFieldChange> Placed(const std::vector<FieldChange>& changes,
                                      const TGXObject& after) {
  std::vector<PlacedFieldChange> placed;
  placed.reserve(changes.size());
  for (const FieldChange& c : changes) {
    PlacedFieldChange p;
    p.What = c.What;
    p.Line = c.What == FieldChange::Kind::kAdded ? c.After : c.Before;
    if (c.What != FieldChange::Kind::kRemoved) p.Field = after.Fields[c.After];
    placed.push_back(std::move(p));
  }
  return placed;
}

}  // namespace

FieldComparison CompareFields(const TGXObject& before, const TGXObject& after) {
  FieldComparison result;
  std::vector<FieldChange>& changes = result.Changes;
  // (Id, place) -> line of the record before.
  std::unordered_map<std::uint64_t, std::size_t> before_lines;
  std::unordered_map<std::uint32_t, std::size_t> seen;
  for (std::size_t k = 0; k < before.Fields.size(); ++k) {
    const std::uint32_t id = before.Fields[k].Id;
    before_lines[(std::uint64_t{id} << 32) | seen[id]++] = k;
  }
  seen.clear();
  std::vector<bool> kept(before.Fields.size(), false);
  for (std::size_t k = 0; k < after.Fields.size(); ++k) {
    const TData& field = after.Fields[k];
    const std::size_t place = seen[field.Id]++;
    const auto it = before_lines.find((std::uint64_t{field.Id} << 32) | place);
    if (it == before_lines.end()) {
      changes.push_back({FieldChange::Kind::kAdded, field.Id, place, 0, k});
      continue;
    }
    kept[it->second] = true;
    if (before.Fields[it->second].Bytes != field.Bytes) {
      changes.push_back({FieldChange::Kind::kChanged, field.Id, place, it->second, k});
    }
  }
  seen.clear();
  for (std::size_t k = 0; k < before.Fields.size(); ++k) {
    const std::uint32_t id = before.Fields[k].Id;
    const std::size_t place = seen[id]++;
    if (!kept[k]) changes.push_back({FieldChange::Kind::kRemoved, id, place, k, 0});
  }

  // Whether the lines kept kept their order shows in the result.
  std::vector<TData> trial = before.Fields;
  ApplyFieldChanges(trial, Placed(changes, after));
  result.OrderChanged =
      !std::equal(trial.begin(), trial.end(), after.Fields.begin(), after.Fields.end(), SameField);
  return result;
}

void ApplyFieldChanges(std::vector<TData>& fields, std::vector<PlacedFieldChange> changes) {
  std::vector<bool> removed(fields.size(), false);
  std::vector<PlacedFieldChange*> added;
  for (PlacedFieldChange& c : changes) {
    switch (c.What) {
      case FieldChange::Kind::kChanged:
        if (c.Line < fields.size()) fields[c.Line] = std::move(c.Field);
        break;
      case FieldChange::Kind::kRemoved:
        if (c.Line < fields.size()) removed[c.Line] = true;
        break;
      case FieldChange::Kind::kAdded:
        added.push_back(&c);
        break;
    }
  }
  std::vector<TData> kept;
  kept.reserve(fields.size() + added.size());
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (!removed[k]) kept.push_back(std::move(fields[k]));
  }
  std::stable_sort(
      added.begin(), added.end(),
      [](const PlacedFieldChange* a, const PlacedFieldChange* b) { return a->Line < b->Line; });
  for (PlacedFieldChange* c : added) {
    const std::size_t at = std::min(c->Line, kept.size());
    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), std::move(c->Field));
  }
  fields = std::move(kept);
}

}  // namespace dbe
