// The field lines between two records: applied to the record before, they
// give the record after; lines that changed their order are told.
#include "catalogue/field_diff.h"

#include <gtest/gtest.h>

namespace dbe {
namespace {

// Builds a record with one field per pair, in the given order, so repeated ids stay separate
// lines. The member between id and bytes is 1 throughout, so fields differ only by id and their
// single byte.
TGXObject Record(const std::vector<std::pair<std::uint32_t, std::uint8_t>>& fields) {
  TGXObject object;
  for (const auto& [id, value] : fields) object.Fields.push_back({id, 1, {value}});
  return object;
}

// Turns each change into the form ApplyFieldChanges takes: an added line is placed by its index in
// the record after, a changed or removed one by its index in the record before. A removed line has
// no counterpart in `after`, so its data stays empty.
std::vector<PlacedFieldLineChange> Placed(const FieldComparison& comparison,
                                          const TGXObject& after) {
  std::vector<PlacedFieldLineChange> placed;
  for (const FieldLineChange& c : comparison.Changes) {
    const bool added = c.What == FieldLineChange::Kind::kAdded;
    placed.push_back({c.What, added ? c.After : c.Before,
                      c.What == FieldLineChange::Kind::kRemoved ? TData{} : after.Fields[c.After]});
  }
  return placed;
}

TEST(FieldDiffTest, ChangesGiveTheRecordAfter) {
  // Repeated ids pair up in order, not by value: going from 2:1, 2:2, 1:0 to 2:2, 1:0 counts as 2
  // changes, the first line's value and the second line's removal.
  const struct {
    const char* what;
    TGXObject before, after;
    std::size_t changes;
    bool order_changed;
  } kCases[] = {
      {"the same", Record({{1, 1}, {2, 2}}), Record({{1, 1}, {2, 2}}), 0, false},
      {"a value", Record({{1, 1}, {2, 2}}), Record({{1, 1}, {2, 9}}), 1, false},
      {"a line added between", Record({{1, 1}, {2, 2}}), Record({{1, 1}, {3, 3}, {2, 2}}), 1,
       false},
      {"a repeated line added", Record({{2, 1}, {2, 2}}), Record({{2, 1}, {2, 2}, {2, 3}}), 1,
       false},
      {"the first of repeated lines removed", Record({{2, 1}, {2, 2}, {1, 0}}),
       Record({{2, 2}, {1, 0}}), 2, false},
      {"lines removed and added", Record({{1, 1}, {2, 2}, {3, 3}}), Record({{4, 4}, {2, 2}}), 3,
       false},
      {"everything removed", Record({{1, 1}, {2, 2}}), Record({}), 2, false},
      {"from nothing", Record({}), Record({{1, 1}}), 1, false},
      {"two lines swapped", Record({{1, 1}, {2, 2}}), Record({{2, 2}, {1, 1}}), 0, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const FieldComparison comparison = CompareFields(c.before, c.after);
    EXPECT_EQ(comparison.Changes.size(), c.changes);
    EXPECT_EQ(comparison.OrderChanged, c.order_changed);
    // A swap yields no changes, so applying them would leave the old order and the comparison
    // below would fail.
    if (comparison.OrderChanged) continue;
    std::vector<TData> fields = c.before.Fields;
    ApplyFieldChanges(fields, Placed(comparison, c.after));
    // Stops here on a size mismatch, since the loop indexes both lists by k.
    ASSERT_EQ(fields.size(), c.after.Fields.size());
    for (std::size_t k = 0; k < fields.size(); ++k) {
      EXPECT_EQ(fields[k].Id, c.after.Fields[k].Id);
      EXPECT_EQ(fields[k].Bytes, c.after.Fields[k].Bytes);
    }
  }
}

}  // namespace
}  // namespace dbe
