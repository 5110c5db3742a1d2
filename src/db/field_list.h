// The field dictionary (db.tab, or the file that Options.ini names): for
// every field identifier a name and a value type.
//
//   offset 0        S: number of leading 40-byte entries, skipped
//   offset 4        N: number of field descriptions
//   offset 8        S * 40 bytes, never read
//   offset 8+40*S   N descriptions of 44 bytes
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "db/trec.h"
#include "platform/file_system.h"
#include "platform/status.h"

namespace dbe {

struct TFieldDesc {
  std::array<std::uint8_t, 8> Reserved{};  // kept, never interpreted
  std::array<std::uint8_t, kNameSize> Name{};
  std::uint32_t ValueType = 0;  // 0 text, 1 integer, 2 float; others have no value form
};

constexpr std::size_t kFieldDescSize = 8 + kNameSize + 4;
static_assert(kFieldDescSize == 44);
constexpr std::size_t kLeadingEntrySize = 40;
constexpr std::size_t kFieldListHeaderSize = 4 + 4;

enum ValueType : std::uint32_t { kTextValue = 0, kIntValue = 1, kFloatValue = 2 };

struct TGXFieldList {
  std::vector<TFieldDesc> Items;  // Items[Id] describes field Id
  // The number of descriptions: the size of Items, so that the two cannot
  // disagree. (A dictionary's count is 32 bits.)
  std::uint32_t Count() const { return static_cast<std::uint32_t>(Items.size()); }
};

// Fills the list from the dictionary that begins at `start` in the stream
// (only the low 32 bits of start count). `source` names the file in errors.
// Only what the counts reach is read: the leading entries are skipped, and
// bytes after the last description are never looked at. A dictionary
// shorter than its counts fails and leaves the list as it was.
Status ReadFieldList(TGXFieldList& list, SequentialFile& stream, std::uint64_t start,
                     const std::string& source);

// The description of field `id`, or nullptr when the dictionary has none.
inline const TFieldDesc* FindFieldDesc(const TGXFieldList& list, std::uint32_t id) {
  return id < list.Items.size() ? &list.Items[id] : nullptr;
}

}  // namespace dbe
