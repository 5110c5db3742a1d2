// A small data base for the commands that name, add and remove field lines:
// an object that repeats a field, one that holds it once, one that lacks it,
// one with a field shown as bytes, and values that a write-back by the
// window's rule would not give back exactly (a text with bytes after its
// NUL, a float of 1E-9).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace dbe::testing {

// Stored field ids (Id + 1) of the dictionary below.
enum StoredId : std::uint32_t {
  kNameField = 1,    // Название, text
  kDamageField = 2,  // Урон, integer
  kPriceField = 3,   // Цена, integer
  kMassField = 4,    // Масса, float
  kRawField = 5,     // Служебные, value type 3: shown as bytes
  kTagField = 6,     // Метка, text
};

inline std::vector<FieldDescSpec> FieldLinesDictionary() {
  return {{Cp1251("Название"), 0}, {Cp1251("Урон"), 1},      {Cp1251("Цена"), 1},
          {Cp1251("Масса"), 2},    {Cp1251("Служебные"), 3}, {Cp1251("Метка"), 0}};
}

inline Bytes F32(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  return U32(bits);
}

struct FieldLinesData {
  std::vector<SmallRecord> objects;
  std::vector<SmallRecord> texts;
};

// 0 "Лазер" repeats Урон on lines 1, 3, 4 and has game texts; 1 "Пушка"
// has Урон once and Цена; 2 "Взрыв" has neither (and no game texts); 3
// "Щит" repeats Урон and has a field shown as bytes.
inline FieldLinesData FieldLinesRecords() {
  const Bytes tag = Concat({Text("a"), Text("junk", false)});
  return {{{9,
            Cp1251("Лазер"),
            {{kNameField, Text(Cp1251("лазер"))},
             {kDamageField, U32(10)},
             {kMassField, F32(1.5f)},
             {kDamageField, U32(20)},
             {kDamageField, U32(30)},
             {kTagField, tag}}},
           {9,
            Cp1251("Пушка"),
            {{kNameField, Text(Cp1251("пушка"))}, {kDamageField, U32(5)}, {kPriceField, U32(100)}}},
           {13, Cp1251("Взрыв"), {{kNameField, Text(Cp1251("взрыв"))}, {kMassField, F32(1e-9f)}}},
           {9,
            Cp1251("Щит"),
            {{kDamageField, U32(7)}, {kDamageField, U32(8)}, {kRawField, Bytes{1, 2, 3}}}}},
          {{0, Cp1251("Лазер"), {{2, Text(Cp1251("Лазер боевой"))}, {3, Text(Cp1251("Мощный"))}}},
           {0, Cp1251("Пушка"), {{2, Text(Cp1251("Пушка"))}, {3, Text("")}}},
           {0, Cp1251("Щит"), {{2, Text(Cp1251("Щит"))}, {3, Text(Cp1251("Крепкий"))}}}}};
}

inline void WriteFieldLinesDataBase(const TempFolder& folder,
                                    const FieldLinesData& data = FieldLinesRecords()) {
  WriteSmallDataBase(folder, FieldLinesDictionary(), data.objects, data.texts);
}

// The four files a save writes, by name.
inline std::map<std::string, Bytes> SavedFiles(const TempFolder& folder) {
  std::map<std::string, Bytes> files;
  for (const char* name : {"db.dat", "db.ind", "quest.dat", "quest.ind"}) {
    files[name] = folder.Read(name);
  }
  return files;
}

}  // namespace dbe::testing
