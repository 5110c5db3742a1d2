// A change of a few lines of each of many objects (a bulk set), as the
// window would make it on each: show the object, give those lines their
// value texts, write it back. The editing session reads the objects and
// writes them where their fields lie, without drafts: making the display
// lines of 100,000 objects and reading them back would cost more than the
// change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/object_record.h"
#include "db/trec.h"

namespace dbe {

// An object's fields and its text record's as they lie in the images: valid
// until the data base next changes.
struct ObjectView {
  std::uint32_t Record = kNoRecord;
  std::vector<FieldView> Fields;
  std::uint32_t TextRecord = kNoRecord;  // kNoRecord: the object has no game texts
  std::vector<FieldView> TextFields;
};

// The value text a line is given, as SetLineValue takes it (Windows-1251);
// the text must outlive the write.
struct LineValue {
  std::size_t Line = 0;
  std::string_view Value;
};

// What one object is given: lines' value texts (a line given twice takes the
// last) and, when given, game texts (Windows-1251) in place of those it has.
struct ObjectValues {
  std::uint32_t Record = kNoRecord;
  std::vector<LineValue> Lines;
  std::optional<std::string> GameName;
  std::optional<std::string> GameDescription;
};

}  // namespace dbe
