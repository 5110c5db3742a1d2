// What one copy, add, rename or delete of an object did to the index tables:
// the records it appended at the end, the records whose value it replaced
// and the records it erased, each with its position and value, in the order
// made. It holds only the records touched (a few of 44 bytes each), so the
// undo history of a large data base grows by the change, not by the index.
#pragma once

#include <cstdint>
#include <vector>

#include "db/trec.h"

namespace dbe {

struct IndexEdit {
  enum class Table : std::uint8_t { kObjects, kTexts };  // Recs or QuestRecs
  enum class Kind : std::uint8_t {
    kAppended,  // Record went to the end of the table, at Position
    kReplaced,  // the record at Position had the value Record (swapped on each undo and redo)
    kErased,    // Record was taken out at Position; later records moved down by one
  };
  Table Where = Table::kObjects;
  Kind What = Kind::kAppended;
  std::uint32_t Position = 0;
  TRec Record;
};

struct IndexChange {
  std::vector<IndexEdit> Edits;

  void Appended(IndexEdit::Table table, std::uint32_t position, const TRec& record) {
    Edits.push_back({table, IndexEdit::Kind::kAppended, position, record});
  }
  void Replaced(IndexEdit::Table table, std::uint32_t position, const TRec& before) {
    Edits.push_back({table, IndexEdit::Kind::kReplaced, position, before});
  }
  void Erased(IndexEdit::Table table, std::uint32_t position, const TRec& removed) {
    Edits.push_back({table, IndexEdit::Kind::kErased, position, removed});
  }
};

}  // namespace dbe
