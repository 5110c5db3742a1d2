/*
 * Builds a synthetic data base in memory, then writes it out as five files. The dictionary table
 * fixes field identifiers and value types; a loop over the object numbers makes a name and a
 * record for each object and appends them to the object buffers, and for some categories to the
 * text buffers too. In both pairs an index record holds the offset and size of its bytes in the
 * data buffer. One seeded generator feeds the random choices, so adding, removing or reordering a
 * draw changes what follows it.
 */
#include "demo_database.h"

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "db/field_list.h"
#include "db/trec.h"
#include "platform/coding.h"

namespace dbe {
namespace {

struct DemoField {
  const char* name;  // UTF-8
  std::uint32_t value_type;
};

// The dictionary: identifiers are positions. Type 3 has no value form.
constexpr DemoField kFields[] = {
    {"Название", 0},        {"Модель", 0},           {"Текстура", 0},
    {"Урон", 1},            {"Скорострельность", 2}, {"Дальность", 2},
    {"Масса", 2},           {"Цена", 1},             {"Прочность", 1},
    {"Скорость", 2},        {"Ускорение", 2},        {"Энергия", 1},
    {"Звук выстрела", 0},   {"Снаряд", 0},           {"Взрыв", 0},
    {"Радиус", 2},          {"Время жизни", 2},      {"Флаги", 1},
    {"Служебные данные", 3}, {"Организация", 0},     {"Уровень", 1},
    {"Броня", 1},           {"Щит", 1},              {"Манёвренность", 2},
    {"Громкость", 2},       {"Файл", 0},             {"Цвет", 1},
    {"Прозрачность", 2},    {"Вероятность", 2},      {"Количество", 1},
};
constexpr std::uint32_t kFieldCount = sizeof(kFields) / sizeof(kFields[0]);
constexpr std::uint32_t kLeadingEntries = 3;

// Every category code the editor lists, and some that no row names.
constexpr std::uint32_t kKinds[] = {0, 9, 6, 14, 11, 13, 10, 15, 21, 19, 20, 22, 2, 1,
                                    3, 4, 5, 7, 8, 12, 16, 17, 18, 23, 27, 31};

constexpr const char* kWords[] = {
    "Лазер",  "Плазма", "Глайдер", "Ракета",  "Щит",    "Двигатель", "Сканер",
    "Генератор", "Импульс", "Торпеда", "Мина", "Кристалл", "Бластер", "Радар",
    "Laser",  "Mk",     "Отряд",   "Станция", "Аномалия", "Буря",    "Груз"};

constexpr const char* kAdjectives[] = {"тяжёлый", "лёгкий", "старый", "новый",
                                       "боевой", "малый",  "большой", "редкий"};

// Decides which objects get text records. The default branch matters for the codes in kKinds
// beyond the listed ones: 27 and 31 are linked, 23 is not.
bool IsLinkedKind(std::uint32_t kind) {
  switch (kind) {
    case 0: case 6: case 9: case 11: case 14: case 15: case 16: case 21: return true;
    default: return kind > 26;
  }
}

// The stored identifier is one more than the position in kFields, so position 0 is written as 1.
// The size counts the value bytes alone, not the two numbers before them.
void PutRecordField(std::vector<std::uint8_t>* out, std::uint32_t id,
                    const std::uint8_t* bytes, std::uint32_t size) {
  PutFixed32(out, id + 1);
  PutFixed32(out, size);
  out->insert(out->end(), bytes, bytes + size);
}

// The closing NUL is part of the value and of its size: "Mk" is stored with size 3, and an empty
// text with size 1.
void PutTextField(std::vector<std::uint8_t>* out, std::uint32_t id, const std::string& text) {
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  PutRecordField(out, id, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void PutIndexRecord(std::vector<std::uint8_t>* out, std::uint32_t kind,
                    const std::array<std::uint8_t, kNameSize>& name, std::uint32_t offset,
                    std::uint32_t size) {
  TRec rec;
  rec.Kind = kind;
  rec.Name = name;
  rec.Offset = offset;
  rec.Size = size;
  std::uint8_t bytes[kRecSize];
  EncodeRec(rec, bytes);
  out->insert(out->end(), bytes, bytes + kRecSize);
}

// The result of Close is returned as well, so an error that shows up only at closing still reaches
// the caller.
Status WriteBytes(FileSystem& fs, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::unique_ptr<WritableFile> file;
  DBE_RETURN_IF_ERROR(fs.NewWritableFile(name, &file));
  DBE_RETURN_IF_ERROR(file->Append(bytes));
  return file->Close();
}

}  // namespace

Status WriteDemoDataBase(FileSystem& fs, const DemoOptions& options) {
  std::mt19937 rng(options.seed);
  // Gives a number from 0 to n - 1. n must not be 0, since n - 1 would wrap round to the largest
  // value.
  auto pick = [&rng](std::uint32_t n) {
    return static_cast<std::uint32_t>(std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng));
  };

  std::vector<std::string> words;
  for (const char* word : kWords) words.push_back(Utf8ToCp1251(word));
  std::vector<std::string> adjectives;
  for (const char* word : kAdjectives) adjectives.push_back(Utf8ToCp1251(word));

  // The dictionary, with leading entries that the editor skips.
  std::vector<std::uint8_t> tab;
  PutFixed32(&tab, kLeadingEntries);
  PutFixed32(&tab, kFieldCount);
  for (std::uint32_t i = 0; i < kLeadingEntries * kLeadingEntrySize; ++i) {
    tab.push_back(static_cast<std::uint8_t>(i * 7));
  }
  for (const DemoField& field : kFields) {
    std::uint8_t desc[kFieldDescSize] = {};
    // The length is measured after conversion, where a Cyrillic letter takes one byte instead of
    // two. A shorter name keeps the zeros of desc behind it, and the value type follows the full
    // name area.
    const std::string name = Utf8ToCp1251(field.name);
    std::memcpy(desc + 8, name.data(), std::min(name.size(), kNameSize));
    EncodeFixed32(desc + 8 + kNameSize, field.value_type);
    tab.insert(tab.end(), desc, desc + kFieldDescSize);
  }

  std::vector<std::uint8_t> dat;
  std::vector<std::uint8_t> ind;
  std::vector<std::uint8_t> quest_dat;
  std::vector<std::uint8_t> quest_ind;
  PutFixed32(&ind, options.objects);
  PutFixed32(&quest_ind, 0);  // patched below
  std::uint32_t quest_count = 0;
  std::vector<std::uint8_t> record;

  const std::string description_start = Utf8ToCp1251("Описание: ");
  for (std::uint32_t i = 0; i < options.objects; ++i) {
    const std::uint32_t kind = kKinds[i % (sizeof(kKinds) / sizeof(kKinds[0]))];

    // The name: Cyrillic words and a number; now and then exactly 32 bytes
    // with no NUL, or a NUL followed by leftover bytes.
    // One pick a statement: the order in which operands of + are evaluated
    // is the compiler's choice, and the same seed must give the same names.
    const std::uint32_t adjective = pick(static_cast<std::uint32_t>(adjectives.size()));
    const std::uint32_t word = pick(static_cast<std::uint32_t>(words.size()));
    std::string text = words[word] + " " + adjectives[adjective] + " " + std::to_string(i);
    std::array<std::uint8_t, kNameSize> name{};
    // Objects 5, 102, 199 and so on fill the whole name area, padded with underscores or cut.
    // Other long names are cut one byte shorter to leave room for a NUL. Either way the copy below
    // stays inside the array.
    if (i % 97 == 5) {
      text.resize(kNameSize, '_');
    } else if (text.size() >= kNameSize) {
      text.resize(kNameSize - 1);
    }
    std::memcpy(name.data(), text.data(), text.size());
    // The 4 is one NUL plus the three letters. With a 32-byte area, a text of 28 bytes just fits:
    // NUL at 28, letters at 29 to 31.
    if (i % 53 == 7 && text.size() + 4 <= kNameSize) {
      std::memcpy(name.data() + text.size() + 1, "old", 3);
    }

    // The object record: empty now and then, otherwise fields of every type.
    record.clear();
    // Objects 3, 214 and so on keep an empty record. They still get an index record, with size 0
    // and the same offset as the next object.
    if (i % 211 != 3) {
      const std::uint32_t fields = 8 + pick(40);
      for (std::uint32_t f = 0; f < fields; ++f) {
        // Drawn with repetition, so one identifier can occur several times in a record.
        const std::uint32_t id = pick(kFieldCount);
        switch (kFields[id].value_type) {
          case 0: {
            std::string value = words[pick(static_cast<std::uint32_t>(words.size()))];
            if (pick(4) == 0) value += ".bmp";
            PutTextField(&record, id, value);
            break;
          }
          case 1: {
            std::uint8_t bytes[4];
            // One value in five has all bits set, which reads as -1 when taken as signed; the
            // others run from 0 to 99999.
            EncodeFixed32(bytes, pick(5) == 0 ? 0xFFFFFFFFu : pick(100000));
            PutRecordField(&record, id, bytes, 4);
            break;
          }
          case 2: {
            const float values[] = {1.5f, 0.5f, 12.5f, 100.0f, -1.5f, 0.001f, 3.25f, 1e-9f};
            // The bound 8 must match the number of entries in values. The other branch gives 0 to
            // 999.999 in steps of about a thousandth.
            float value = pick(3) == 0 ? values[pick(8)]
                                       : static_cast<float>(pick(1000000)) / 1000.0f;
            std::uint32_t bits;
            std::memcpy(&bits, &value, 4);
            std::uint8_t bytes[4];
            EncodeFixed32(bytes, bits);
            PutRecordField(&record, id, bytes, 4);
            break;
          }
          default: {
            std::uint8_t bytes[6];
            for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(pick(256));
            PutRecordField(&record, id, bytes, sizeof(bytes));
            break;
          }
        }
      }
    }
    // Must come before the append below, because the offset is the size of dat so far. With 100
    // bytes in dat and a record of 20, the index gets 100 and 20, and the next object starts at
    // 120.
    PutIndexRecord(&ind, kind, name, static_cast<std::uint32_t>(dat.size()),
                   static_cast<std::uint32_t>(record.size()));
    dat.insert(dat.end(), record.begin(), record.end());

    // Text records: every object of a category with game texts has one. With
    // odd_text_records some have none and some two, as damaged folders do.
    if (IsLinkedKind(kind) && !(options.odd_text_records && i % 10 == 9)) {
      // Object 4 is of linked kind 11 and gets two records under one name; object 29, of kind 14,
      // gets none because it ends in 9.
      const int copies = options.odd_text_records && i % 17 == 4 ? 2 : 1;
      for (int copy = 0; copy < copies; ++copy) {
        record.clear();
        PutTextField(&record, 1, text.substr(0, NameText(name).size()));
        PutTextField(&record, 2, description_start + words[pick(static_cast<std::uint32_t>(
                                                            words.size()))] +
                                     (copy == 0 ? "" : " (2)"));
        // Of the multiples of 13, only those of 26 get here: object 13 has kind 1, which is not
        // linked.
        if (i % 13 == 0) PutTextField(&record, 4, "#" + std::to_string(i));
        PutIndexRecord(&quest_ind, 0, name, static_cast<std::uint32_t>(quest_dat.size()),
                       static_cast<std::uint32_t>(record.size()));
        quest_dat.insert(quest_dat.end(), record.begin(), record.end());
        ++quest_count;
      }
    }
  }
  // Overwrites the placeholder at the front in place, now that the number of text records is
  // known.
  EncodeFixed32(quest_ind.data(), quest_count);

  // The first failure returns at once: files written before it stay, and later ones are not
  // attempted.
  DBE_RETURN_IF_ERROR(WriteBytes(fs, "db.tab", tab));
  DBE_RETURN_IF_ERROR(WriteBytes(fs, "db.dat", dat));
  DBE_RETURN_IF_ERROR(WriteBytes(fs, "db.ind", ind));
  DBE_RETURN_IF_ERROR(WriteBytes(fs, "quest.dat", quest_dat));
  return WriteBytes(fs, "quest.ind", quest_ind);
}

}  // namespace dbe
