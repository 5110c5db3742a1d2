/*
 * Checks the records of a JSON import one at a time and appends them in their binary form to the
 * caller's object and text tables. A dictionary line goes through CheckDictionaryEntry, which must
 * come before the version 2 objects that use the entry; a record goes through ReadRecord, which
 * writes field bytes straight into the table's image while the JSON is still being read and adds
 * the TRec last. A refused record can therefore leave bytes in the image without an index entry.
 * The import ends at the first error, and ReadJsonImport moves the tables into the data base only
 * after complete success.
 */
#include "tool/json_import_records.h"

#include <array>
#include <bitset>
#include <cstring>
#include <span>

#include "catalogue/value_check.h"
#include "catalogue/value_forms.h"
#include "db/object_record.h"
#include "platform/coding.h"
#include "platform/cp1251.h"
#include "platform/hex.h"

namespace dbe {
namespace {

// The text of a text value: its bytes up to the first NUL.
std::string_view ShownText(std::span<const std::uint8_t> bytes) {
  // Without a NUL the whole value is its text; 41 42 00 43 shows "AB". The result is a view into
  // the bytes passed in, so it lasts no longer than they do.
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  const void* nul = bytes.empty() ? nullptr : std::memchr(begin, 0, bytes.size());
  return std::string_view(
      begin, nul == nullptr ? bytes.size()
                            : static_cast<std::size_t>(static_cast<const char*>(nul) - begin));
}

// The records of an import, checked and written as they are read.
class Records final : public RecordImporter {
 public:
  Records(ImportText& text, const TGXFieldList& fields, RecordTable& objects, RecordTable& texts,
          bool version1);

  Status CheckDictionaryEntry(std::uint64_t id, std::string_view name, std::uint64_t type,
                              const char* at) override;
  Status ReadRecord(od::object& object, bool texts, std::string_view number_key,
                    const char* at) override;
  const RecordTable& objects() const override { return objects_; }
  const RecordTable& texts() const override { return texts_; }

 private:
  // The parts of a field as read, before they are checked and stored; the
  // views point into the parser's copy of the text's strings.
  struct FieldParts {
    // Id has no flag, since ReadFieldParts refuses a field too short to hold one.
    std::uint64_t Id = 0;
    bool HasName = false;
    std::string_view Name;
    bool HasType = false;
    std::uint64_t Type = 0;
    // False for a null value, in which case the field must come with its bytes.
    bool HasValue = false;
    std::string_view Value;
    bool HasHex = false;
    std::string_view Hex;
  };

  std::string DescribeOwnField(std::uint64_t id) const;
  Status SetName(std::string_view utf8, const std::array<std::uint8_t, kNameSize>* bytes,
                 TRec* rec);
  // Kept out of ReadRecord, so that the compiler folds the steps of a field
  // into it instead: a record has one "fields", and many fields.
  [[gnu::noinline]] Status ReadFields(od::value& value, bool texts, MemoryImage& image);
  // The steps of a field, defined `inline` below and the two largest folded
  // into ReadFields by force: millions of fields go through them, and the
  // compiler's own choice cost an import 6 % more instructions.
  [[gnu::always_inline]] Status ReadFieldParts(od::value& item, bool texts, FieldParts* parts);
  [[gnu::always_inline]] Status StoreObjectField(const FieldParts& parts, MemoryImage& image);
  Status StoreTextField(const FieldParts& parts, MemoryImage& image);
  Status AppendHexField(std::uint32_t id, std::string_view hex, MemoryImage& image,
                        std::span<std::uint8_t>* bytes);
  Status AppendTextField(std::uint32_t id, std::string_view utf8, MemoryImage& image);

  // Besides parsing, it keeps the current record and field, so that an error message can name
  // them.
  ImportText& text_;
  const TGXFieldList& fields_;
  RecordTable& objects_;
  RecordTable& texts_;
  const bool version1_;
  // Indexed by field Id in step with fields_.Items; converted once here so that names from the
  // file compare directly as UTF-8.
  std::vector<std::string> names_;  // the dictionary's names in UTF-8
  // Set by CheckDictionaryEntry and consulted only for objects of version 2.
  std::vector<bool> listed_;        // the entries the file's dictionary holds
  // Holds the latest Windows-1251 conversion; the next conversion overwrites it.
  std::string scratch_;
};

Records::Records(ImportText& text, const TGXFieldList& fields, RecordTable& objects,
                 RecordTable& texts, bool version1)
    : text_(text), fields_(fields), objects_(objects), texts_(texts), version1_(version1) {
  for (const TFieldDesc& desc : fields.Items) names_.push_back(Cp1251ToUtf8(NameText(desc.Name)));
  listed_.assign(fields.Items.size(), false);
}

// The Id, name and type must all agree with the folder's dictionary. The range test stands first
// because it guards the two lookups by id after it. An entry that is listed again and still agrees
// is accepted.
Status Records::CheckDictionaryEntry(std::uint64_t id, std::string_view name, std::uint64_t type,
                                     const char* at) {
  if (id >= fields_.Items.size() || names_[id] != name || fields_.Items[id].ValueType != type) {
    return text_.ErrorAt(at, "the file was written with another dictionary: its field " +
                                 std::to_string(id) + " is \"" + std::string(name) + "\" of type " +
                                 std::to_string(type) + ", " + DescribeOwnField(id));
  }
  listed_[id] = true;
  return Status::Ok();
}

// Gives the second half of an error message. An Id past the end gets the dictionary's size instead
// of an entry: with 40 fields, Id 40 is the first such one, and names_ is not indexed with it.
std::string Records::DescribeOwnField(std::uint64_t id) const {
  if (id >= fields_.Items.size()) {
    return "and this folder's dictionary has only " + std::to_string(fields_.Items.size()) +
           " fields";
  }
  return "here it is \"" + names_[id] + "\" of type " + std::to_string(fields_.Items[id].ValueType);
}

// Reads the members in one pass, then makes the checks that need several of them at once. The
// record's number is the table's size on entry, which stays unchanged until the final push_back.
Status Records::ReadRecord(od::object& object, bool texts, std::string_view number_key,
                           const char* at) {
  RecordTable& table = texts ? texts_ : objects_;
  text_.EnterRecord(texts ? "texts" : "objects", table.recs.size(), at);
  if (table.recs.size() >= kMaxJsonU32) return text_.RecordFail("too many records");
  // The order must match that of keys below: one index serves as the case in read, the place in
  // keys and the bit in seen.
  enum Member { kKind, kName, kNameBytes, kFields, kBytes, kNumber, kMembers };
  const std::array<std::string_view, kMembers> keys = {"kind",   "name",  "name_bytes",
                                                       "fields", "bytes", number_key};
  std::bitset<kMembers> seen;
  TRec rec;
  std::string_view name;
  std::array<std::uint8_t, kNameSize> name_bytes{};
  MemoryImage& image = table.image;
  // The image's end before this record writes anything; RecordSince later measures the record's
  // Offset and Size from here.
  const std::uint64_t start = image.Size();
  const auto read = [&](std::size_t k, od::value& value) -> Status {
    std::uint64_t number = 0;
    std::string_view hex;
    switch (k) {
      case kKind:
        DBE_RETURN_IF_ERROR(text_.ReadNumber(value, "\"kind\"", &number));
        rec.Kind = static_cast<std::uint32_t>(number);
        break;
      case kName:
        DBE_RETURN_IF_ERROR(text_.ReadString(value, "\"name\"", &name));
        break;
      case kNameBytes:
        DBE_RETURN_IF_ERROR(text_.ReadString(value, "\"name_bytes\"", &hex));
        if (!ParseHex(hex, name_bytes)) {
          return text_.Fail(text_.Here(), "\"name_bytes\" must be 64 hexadecimal digits");
        }
        break;
      case kFields:
        DBE_RETURN_IF_ERROR(ReadFields(value, texts, image));
        // ReadFields leaves the last field entered, and an error in a later member belongs to the
        // record, not to that field.
        text_.LeaveField();
        break;
      case kBytes:
        // A record that is not whole fields: its bytes as they are.
        DBE_RETURN_IF_ERROR(text_.ReadString(value, "\"bytes\"", &hex));
        // An odd length is refused before the image grows by half of it. "0A1B" adds the bytes 0A
        // 1B; an empty string adds none and gives a record of size 0.
        if (hex.size() % 2 != 0 ||
            !ParseHex(hex, std::span<std::uint8_t>(image.Extend(hex.size() / 2), hex.size() / 2))) {
          return text_.Fail(text_.Here(), "\"bytes\" must be hexadecimal digits, two a byte");
        }
        break;
      default:
        DBE_RETURN_IF_ERROR(text_.ReadNumber(value, number_key, &number));
        // Under the key "record" the number is read but not compared, and may be missing. Under
        // other keys it must equal the record's place, so the fifth object of a file has to say 4.
        if (number_key != "record" && number != table.recs.size()) {
          return text_.Fail(text_.Here(), "the line is that of record " + std::to_string(number) +
                                              ", where record " +
                                              std::to_string(table.recs.size()) +
                                              " comes: records follow one another from 0, each "
                                              "on its line");
        }
        break;
    }
    // Tested after each member, though only "fields" and "bytes" make the image grow.
    if (!RecordsFitOffsets(image)) {
      return text_.Fail(text_.Here(), std::string(kRecordPastOffsets));
    }
    return Status::Ok();
  };
  const auto refuse = [&](std::string_view key, bool repeated) {
    return text_.Fail(text_.Here(), repeated ? "\"" + std::string(key) + "\" is given twice"
                                             : "unknown member \"" + std::string(key) + "\"");
  };
  DBE_RETURN_IF_ERROR(text_.ReadMembers(object, keys, &seen, read, refuse));
  if (!seen[kKind]) return text_.RecordFail("the record has no \"kind\"");
  if (!seen[kName]) return text_.RecordFail("the record has no \"name\"");
  // Equal flags mean neither or both. Both cannot be let through, because each has already
  // appended its bytes and the record would hold its contents twice over.
  if (seen[kFields] == seen[kBytes]) {
    return text_.RecordFail("the record needs either \"fields\" or \"bytes\"");
  }
  if (number_key != "record" && !seen[kNumber]) {
    return text_.RecordFail("the record has no \"" + std::string(number_key) + "\"");
  }
  // Left until all members are read, so that "name" and "name_bytes" may come in either order.
  DBE_RETURN_IF_ERROR(SetName(name, seen[kNameBytes] ? &name_bytes : nullptr, &rec));
  if (!RecordSince(image, start, &rec.Offset, &rec.Size).ok()) {
    return text_.RecordFail(std::string(kRecordPastOffsets));
  }
  // The record counts from here on, and the next one gets the following number.
  table.recs.push_back(rec);
  text_.LeaveRecord();
  return Status::Ok();
}

// With bytes given, they become the name as they stand, including whatever follows the first NUL,
// and the text only has to agree with them. Without them the text is converted and padded with
// zeros to kNameSize.
Status Records::SetName(std::string_view utf8, const std::array<std::uint8_t, kNameSize>* bytes,
                        TRec* rec) {
  Status status = Utf8ToCp1251(utf8, &scratch_);
  if (!status.ok()) return text_.RecordFail("the name: " + status.message());
  if (bytes != nullptr) {
    rec->Name = *bytes;
    if (NameText(rec->Name) != scratch_) {
      return text_.RecordFail("\"name\" is not the name that \"name_bytes\" hold");
    }
    return Status::Ok();
  }
  // The limit applies to the converted name: 20 Cyrillic letters take 40 bytes in UTF-8 but 20
  // here, and fit. A name of exactly 32 bytes fills the array and has no NUL after it.
  if (scratch_.size() > kNameSize) {
    return text_.RecordFail("the name is " + std::to_string(scratch_.size()) +
                            " bytes long in Windows-1251; a name holds at most 32");
  }
  if (scratch_.find('\0') != std::string::npos) {
    return text_.RecordFail("a name cannot hold U+0000");
  }
  // The zero tail matters on export too, which writes "name_bytes" when it finds a nonzero byte
  // after the name.
  rec->Name.fill(0);
  std::memcpy(rec->Name.data(), scratch_.data(), scratch_.size());
  return Status::Ok();
}

// The fields, appended to the record being written at the end of the image.
Status Records::ReadFields(od::value& value, bool texts, MemoryImage& image) {
  od::array fields;
  if (value.get_array().get(fields) != simdjson::SUCCESS) {
    return text_.Fail(text_.Here(), "\"fields\" must be an array");
  }
  std::size_t field = 0;
  // One for all the fields: clearing a new one for each is a loop of its own.
  FieldParts parts;
  for (auto element : fields) {
    od::value item;
    // Entered first without a position, so that an element that fails to parse is still reported
    // under its own field number.
    text_.EnterField(field, nullptr);
    if (element.get(item) != simdjson::SUCCESS) return text_.JsonError();
    // The position is taken before ReadFieldParts consumes the item, since on-demand values are
    // read forwards and once.
    text_.EnterField(field, item.raw_json_token().data());
    DBE_RETURN_IF_ERROR(ReadFieldParts(item, texts, &parts));
    DBE_RETURN_IF_ERROR(texts ? StoreTextField(parts, image) : StoreObjectField(parts, image));
    // Testing after each field stops an oversized record at the field that crosses the limit
    // instead of at the end of the array.
    if (!RecordsFitOffsets(image)) return text_.FieldFail(std::string(kRecordPastOffsets));
    ++field;
  }
  return Status::Ok();
}

// Object fields: [ID, VALUE] or [ID, VALUE, HEX], in version 1
// [ID, NAME, TYPE, VALUE] or [ID, NAME, TYPE, VALUE, HEX]; text record
// fields: [ID, TEXT] or [ID, TEXT, HEX]. NAME, TYPE, VALUE and TEXT may be
// null.
inline Status Records::ReadFieldParts(od::value& item, bool texts, FieldParts* parts) {
  // A part is looked at only where its flag says that it was read.
  parts->HasName = parts->HasType = parts->HasValue = parts->HasHex = false;
  // Fields of text records have no name or type in either version.
  const bool named = !texts && version1_;
  const char* const shape = texts   ? "a field of a text record is [ID, TEXT] or [ID, TEXT, HEX]"
                            : named ? "a field is [ID, NAME, TYPE, VALUE] or "
                                      "[ID, NAME, TYPE, VALUE, HEX]"
                                    : "a field is [ID, VALUE] or [ID, VALUE, HEX]";
  // The parts in order: what each element is.
  enum Part { kId, kName, kType, kValue, kHex };
  static constexpr Part kNamedParts[] = {kId, kName, kType, kValue, kHex};
  static constexpr Part kParts[] = {kId, kValue, kHex};
  // An element's meaning depends only on its place in this order. In version 2, [7,"abc","616263"]
  // is read as kId, kValue, kHex.
  const std::span<const Part> order =
      named ? std::span<const Part>(kNamedParts) : std::span<const Part>(kParts);
  od::array array;
  if (item.get_array().get(array) != simdjson::SUCCESS) return text_.FieldFail(shape);
  std::size_t count = 0;
  for (auto element : array) {
    od::value value;
    if (element.get(value) != simdjson::SUCCESS) return text_.JsonError();
    // Must precede the lookup below, which would otherwise run past the end of order.
    if (count == order.size()) return text_.FieldFail(shape);
    switch (order[count++]) {
      case kId:
        DBE_RETURN_IF_ERROR(text_.ReadNumber(value, "its Id", &parts->Id));
        break;
      case kName:
        DBE_RETURN_IF_ERROR(
            text_.ReadStringOrNull(value, "its name", &parts->HasName, &parts->Name));
        break;
      case kType:
        DBE_RETURN_IF_ERROR(
            text_.ReadNumberOrNull(value, "its type", &parts->HasType, &parts->Type));
        break;
      case kValue:
        DBE_RETURN_IF_ERROR(
            text_.ReadStringOrNull(value, "its value", &parts->HasValue, &parts->Value));
        break;
      case kHex:
        // Any element in this place counts as bytes given, even an empty string, which makes a
        // field of zero bytes.
        parts->HasHex = true;
        DBE_RETURN_IF_ERROR(text_.ReadString(value, "its bytes", &parts->Hex));
        break;
    }
  }
  // Only the last part, HEX, may be left out: at least 2 elements of 3, or 4 of 5 with name and
  // type.
  if (count < order.size() - 1) return text_.FieldFail(shape);
  return Status::Ok();
}

// Bytes take precedence: where HEX is given it is what gets stored, and the value is only compared
// with it. Otherwise the dictionary's type decides how the value is encoded, so a field outside
// the dictionary must bring its bytes.
inline Status Records::StoreObjectField(const FieldParts& parts, MemoryImage& image) {
  const auto id = static_cast<std::uint32_t>(parts.Id);
  const TFieldDesc* desc = FindFieldDesc(fields_, id);
  // Version 1 names each field's dictionary entry; version 2 lists the
  // entries once, and a field may only use those it listed.
  if (!version1_ && desc != nullptr && !listed_[id]) {
    return text_.FieldFail("the file's dictionary lines do not list field " + std::to_string(id) +
                           ", " + DescribeOwnField(id));
  }
  if (version1_) {
    // An Id the dictionary lacks must have null for its name, and one it holds must repeat the
    // name exactly; the type below follows the same rule.
    if (desc == nullptr ? parts.HasName : (!parts.HasName || parts.Name != names_[id])) {
      return text_.FieldFail("its name is not the dictionary's: " + DescribeOwnField(id));
    }
    if (desc == nullptr ? parts.HasType : (!parts.HasType || parts.Type != desc->ValueType)) {
      return text_.FieldFail("its type is not the dictionary's: " + DescribeOwnField(id));
    }
  }
  if (parts.HasHex) {
    std::span<std::uint8_t> bytes;
    DBE_RETURN_IF_ERROR(AppendHexField(id, parts.Hex, image, &bytes));
    if (parts.HasValue) {
      TData field;
      field.Id = id;
      field.Size = static_cast<std::uint32_t>(bytes.size());
      field.Bytes.assign(bytes.begin(), bytes.end());
      // The bytes are decoded to the text they show and compared with the value, so that a value
      // edited by hand beside its old bytes is refused rather than silently dropped.
      if (!SameText(FieldValueText(field, fields_), parts.Value)) {
        return text_.FieldFail(
            "the value is not the one its bytes show; give either the value or the bytes");
      }
    }
    return Status::Ok();
  }
  if (!parts.HasValue) return text_.FieldFail("it has neither a value nor bytes");
  if (desc == nullptr) {
    return text_.FieldFail("the dictionary has no such field, so it needs its bytes");
  }
  const std::string_view value = parts.Value;
  switch (desc->ValueType) {
    case kTextValue:
      return AppendTextField(id, value, image);
    case kIntValue:
    case kFloatValue: {
      // Numbers are written in full: a file is read as it stands or refused.
      std::uint32_t bits = 0;
      // Yields the 32 bits to store: "1" gives 0x00000001 for an integer field and 0x3F800000 for
      // a float one.
      if (!ReadExactNumber(desc->ValueType, value, &bits)) {
        return text_.FieldFail("\"" + std::string(value) +
                               (desc->ValueType == kIntValue
                                    ? "\" is not an integer from 0 to 4294967295 in decimal digits"
                                    : "\" is not a number a float can hold"));
      }
      EncodeFixed32(AppendField(image, id, kNumberValueSize), bits);
      return Status::Ok();
    }
    default:
      return text_.FieldFail("its type " + std::to_string(desc->ValueType) +
                             " has no value form, so it needs its bytes");
  }
}

// No dictionary check applies here: the Id is stored as given and the value is a text whatever the
// Id.
inline Status Records::StoreTextField(const FieldParts& parts, MemoryImage& image) {
  const auto id = static_cast<std::uint32_t>(parts.Id);
  if (parts.HasHex) {
    std::span<std::uint8_t> bytes;
    DBE_RETURN_IF_ERROR(AppendHexField(id, parts.Hex, image, &bytes));
    // The text need only match up to the first NUL: the bytes 41 00 42 go with "A".
    if (parts.HasValue && !SameText(ShownText(bytes), parts.Value)) {
      return text_.FieldFail(
          "the text is not the one its bytes hold; give either the text or the bytes");
    }
    return Status::Ok();
  }
  if (!parts.HasValue) return text_.FieldFail("it has neither a text nor bytes");
  return AppendTextField(id, parts.Value, image);
}

// The field is made at its final size first and the digits are decoded in place, so "6162" becomes
// a field of two bytes. The span handed back points into the image, and the callers finish with it
// before appending anything more.
inline Status Records::AppendHexField(std::uint32_t id, std::string_view hex, MemoryImage& image,
                                      std::span<std::uint8_t>* bytes) {
  if (hex.size() % 2 != 0 || hex.size() / 2 > kMaxJsonU32) {
    return text_.FieldFail("its bytes must be hexadecimal digits, two a byte");
  }
  *bytes = std::span<std::uint8_t>(AppendField(image, id, hex.size() / 2), hex.size() / 2);
  if (!ParseHex(hex, *bytes)) {
    return text_.FieldFail("its bytes must be hexadecimal digits, two a byte");
  }
  return Status::Ok();
}

// A text value: its Windows-1251 bytes and one NUL, converted straight into
// the image: the Windows-1251 text is never longer than its UTF-8.
inline Status Records::AppendTextField(std::uint32_t id, std::string_view utf8,
                                       MemoryImage& image) {
  // Reserves for the longest case, a text of plain ASCII with its NUL. "Да" is 4 bytes in UTF-8,
  // so 5 are reserved; it converts to C4 E0, and with the NUL the field is cut to 3.
  std::uint8_t* p = AppendField(image, id, utf8.size() + 1);
  const std::size_t size = ConvertUtf8ToCp1251(utf8, p);
  if (size == kNotCp1251) {
    // Converted a second time only to get the message that says what is wrong; the fast conversion
    // reports nothing but failure.
    Status status = Utf8ToCp1251(utf8, &scratch_);
    return text_.FieldFail("the value: " + status.message());
  }
  // Only an escape, or a NUL byte in the text, can put a NUL into a text.
  if (!text_.plain() && std::memchr(p, 0, size) != nullptr) {
    // Such a NUL would end the text early when it is read back, as ShownText does.
    return text_.FieldFail("a text value cannot hold U+0000; give its bytes in hex");
  }
  p[size] = 0;
  // Has to happen while this field is still the last in the image; the unused reserve would
  // otherwise stay inside the value.
  ShortenLastField(image, p, size + 1);
  return Status::Ok();
}

}  // namespace

// The importer keeps references to all four objects, which must outlive it. The version is fixed
// for its lifetime, as one file is of one version throughout.
std::unique_ptr<RecordImporter> NewRecordImporter(ImportText& text, const TGXFieldList& fields,
                                                  RecordTable& objects, RecordTable& texts,
                                                  bool version1) {
  return std::make_unique<Records>(text, fields, objects, texts, version1);
}

}  // namespace dbe
