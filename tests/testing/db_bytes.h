// Builders for the bytes of data-base files, so that each test writes the
// small fixture it needs and nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "db/field_list.h"
#include "db/trec.h"
#include "platform/coding.h"
#include "platform/memory_image.h"
#include "testing/temp_folder.h"

namespace dbe::testing {

inline TRec MakeRec(std::uint32_t kind, const std::string& name, std::uint32_t offset,
                    std::uint32_t size) {
  TRec rec;
  rec.Kind = kind;
  // A longer name is cut at kNameSize, and one of exactly that length gets no terminator; after a
  // shorter one the remaining bytes stay as TRec sets them.
  for (std::size_t i = 0; i < name.size() && i < kNameSize; ++i) {
    rec.Name[i] = static_cast<std::uint8_t>(name[i]);
  }
  rec.Offset = offset;
  rec.Size = size;
  return rec;
}

inline Bytes IndexBytes(const std::vector<TRec>& recs) {
  Bytes bytes;
  // The count comes first, so an empty list still gives four bytes, all zero.
  PutFixed32(&bytes, static_cast<std::uint32_t>(recs.size()));
  for (const TRec& rec : recs) {
    std::uint8_t buf[kRecSize];
    EncodeRec(rec, buf);
    bytes.insert(bytes.end(), buf, buf + kRecSize);
  }
  return bytes;
}

struct FieldBytes {
  std::uint32_t stored_id;  // Id + 1, as in the file
  Bytes value;
};

// Fields follow each other without a count or padding: a field with stored_id 3 and the value
// U32(7) becomes 12 bytes, holding 3, the length 4, then 7. An empty value still writes its length
// 0.
inline Bytes RecordBytes(const std::vector<FieldBytes>& fields) {
  Bytes bytes;
  for (const FieldBytes& field : fields) {
    PutFixed32(&bytes, field.stored_id);
    PutFixed32(&bytes, static_cast<std::uint32_t>(field.value.size()));
    bytes.insert(bytes.end(), field.value.begin(), field.value.end());
  }
  return bytes;
}

inline Bytes U32(std::uint32_t value) {
  Bytes bytes;
  PutFixed32(&bytes, value);
  return bytes;
}

// Text("ab") gives three bytes, Text("ab", false) two, for values that must lack the terminator.
inline Bytes Text(const std::string& text, bool with_nul = true) {
  Bytes bytes(text.begin(), text.end());
  if (with_nul) bytes.push_back(0);
  return bytes;
}

struct FieldDescSpec {
  std::string name;
  std::uint32_t value_type;
};

inline Bytes DictionaryBytes(std::uint32_t leading, const std::vector<FieldDescSpec>& fields) {
  Bytes bytes;
  PutFixed32(&bytes, leading);
  PutFixed32(&bytes, static_cast<std::uint32_t>(fields.size()));
  // The leading entries are filled with 0xEE, so a reader that fails to step over them meets junk
  // rather than blank descriptions.
  bytes.resize(bytes.size() + leading * kLeadingEntrySize, 0xEE);
  for (const FieldDescSpec& field : fields) {
    Bytes desc(kFieldDescSize, 0);
    // Each description starts with the bytes A0 to A7; the name follows at offset 8, cut or
    // zero-padded to kNameSize, and the value type comes straight after it. What remains stays
    // zero.
    for (std::size_t i = 0; i < 8; ++i) desc[i] = static_cast<std::uint8_t>(0xA0 + i);
    for (std::size_t i = 0; i < field.name.size() && i < kNameSize; ++i) {
      desc[8 + i] = static_cast<std::uint8_t>(field.name[i]);
    }
    EncodeFixed32(desc.data() + 8 + kNameSize, field.value_type);
    bytes.insert(bytes.end(), desc.begin(), desc.end());
  }
  return bytes;
}

inline MemoryImage ImageOf(const Bytes& bytes) {
  MemoryImage image;
  image.Write(bytes.data(), bytes.size());
  return image;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

}  // namespace dbe::testing
