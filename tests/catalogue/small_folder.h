// A small data base written as files into a memory file system: objects
// and text records packed one after another in their .dat files, and a
// dictionary of two fields (0 "Название" a text, 1 "Урон" an integer).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1251.h"
#include "testing/memory_file_system.h"
#include "testing/db_bytes.h"

namespace dbe::testing {

// Windows-1251 bytes of a UTF-8 literal.
inline std::string W(const char* utf8) { return Utf8ToCp1251(std::string_view(utf8)); }

struct StoredRecord {
  std::uint32_t kind;
  const char* name;  // UTF-8
  std::vector<FieldBytes> fields;
};

inline void WriteFolder(MemoryFileSystem& fs, const std::vector<StoredRecord>& objects,
                        const std::vector<StoredRecord>& texts) {
  const auto pair = [&](const std::vector<StoredRecord>& records, const char* dat,
                        const char* ind) {
    Bytes bytes;
    std::vector<TRec> recs;
    for (const StoredRecord& stored : records) {
      const Bytes record = RecordBytes(stored.fields);
      recs.push_back(MakeRec(stored.kind, W(stored.name), static_cast<std::uint32_t>(bytes.size()),
                             static_cast<std::uint32_t>(record.size())));
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    fs.files()[dat] = bytes;
    fs.files()[ind] = IndexBytes(recs);
  };
  pair(objects, "db.dat", "db.ind");
  pair(texts, "quest.dat", "quest.ind");
  fs.files()["db.tab"] = DictionaryBytes(0, {{W("Название"), 0}, {W("Урон"), 1}});
}

// The folder the object edits and their undo are tried on: Лазер and both
// Близнец (one name, two objects) have text records, the two Близнец one
// shared record; Пушка of a linked kind has none; Текстура is of a kind
// without texts; Сирота is a text record no object names.
inline void WriteLinkedFolder(MemoryFileSystem& fs) {
  WriteFolder(fs,
              {{9, "Лазер", {{2, U32(150)}}},
               {9, "Пушка", {{2, U32(7)}}},
               {1, "Текстура", {}},
               {9, "Близнец", {{2, U32(1)}}},
               {6, "Близнец", {{2, U32(2)}}}},
              {{0, "Лазер", {{2, Text(W("Лазер игровой"))}, {3, Text(W("Описание"))}}},
               {0, "Близнец", {{2, Text(W("Б"))}, {3, Text(W("Д"))}}},
               {0, "Сирота", {{2, Text("x")}}}});
}

}  // namespace dbe::testing
