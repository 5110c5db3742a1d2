#include "tool/json_export.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>

#include "catalogue/float_text.h"
#include "catalogue/value_forms.h"
#include "platform/coding.h"
#include "tool/cp1251.h"
#include "tool/export_format.h"
#include "tool/field_values.h"

namespace dbe {
namespace {

// Each byte of Windows-1251 text as it stands inside a JSON string: UTF-8,
// with the quote, the backslash and the control characters escaped. Entries
// are 8 bytes long so that one is copied whole and the output then advanced
// by its size.
struct JsonChar {
  char text[7];
  std::uint8_t size;
};
static_assert(sizeof(JsonChar) == 8);

constexpr std::array<JsonChar, 256> MakeJsonChars() {
  constexpr char kHex[] = "0123456789abcdef";
  std::array<JsonChar, 256> table{};
  for (int b = 0; b < 256; ++b) {
    JsonChar& j = table[static_cast<std::size_t>(b)];
    const auto c = static_cast<char>(b);
    if (b == '"' || b == '\\') {
      j = {{'\\', c}, 2};
    } else if (b == '\n') {
      j = {{'\\', 'n'}, 2};
    } else if (b == '\r') {
      j = {{'\\', 'r'}, 2};
    } else if (b == '\t') {
      j = {{'\\', 't'}, 2};
    } else if (b < 0x20) {
      j = {{'\\', 'u', '0', '0', kHex[b >> 4], kHex[b & 0xF]}, 6};
    } else if (b < 0x80) {
      j = {{c}, 1};
    } else {
      const char32_t u = kCp1251UpperHalf[static_cast<std::size_t>(b - 0x80)];
      if (u < 0x800) {
        j = {{static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F))}, 2};
      } else {
        j = {{static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
              static_cast<char>(0x80 | (u & 0x3F))},
             3};
      }
    }
  }
  return table;
}

constexpr std::array<JsonChar, 256> kJsonChars = MakeJsonChars();

// The text of a text value: its bytes up to the first NUL.
std::string_view TextOf(const TData& field) {
  const std::size_t size = std::min<std::size_t>(field.Size, field.Bytes.size());
  const auto* begin = reinterpret_cast<const char*>(field.Bytes.data());
  const void* nul = size == 0 ? nullptr : std::memchr(begin, 0, size);
  return std::string_view(
      begin,
      nul == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(nul) - begin));
}

// Whether the fields, written again, are exactly the record's bytes: they
// are not when a field runs past the record's end.
bool FillsRecord(const TGXObject& object, std::uint32_t size) {
  std::uint64_t total = 0;
  for (const TData& field : object.Fields) total += kFieldHeaderSize + field.Bytes.size();
  return total == size;
}

// The text being written, in a buffer that is handed to the sink whenever it
// has filled; every write first makes room for its longest form.
class JsonOut {
 public:
  explicit JsonOut(OutputSink& sink) : sink_(sink) { Grow(kCapacity); }

  void Raw(std::string_view text) {
    char* p = Room(text.size());
    std::memcpy(p, text.data(), text.size());
    at_ += text.size();
  }
  void Char(char c) {
    Room(1)[0] = c;
    ++at_;
  }
  void Number(std::uint64_t value) {
    char* p = Room(20);
    at_ = static_cast<std::size_t>(std::to_chars(p, p + 20, value).ptr - buffer_.get());
  }
  // A JSON string of Windows-1251 text.
  void String(std::string_view cp1251) {
    char* p = Room(2 + 6 * cp1251.size() + sizeof(JsonChar));
    *p++ = '"';
    for (const char ch : cp1251) {
      const JsonChar& j = kJsonChars[static_cast<std::uint8_t>(ch)];
      std::memcpy(p, j.text, sizeof(JsonChar));
      p += j.size;
    }
    *p++ = '"';
    at_ = static_cast<std::size_t>(p - buffer_.get());
  }
  void HexString(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char* p = Room(2 + 2 * bytes.size());
    *p++ = '"';
    for (const std::uint8_t b : bytes) {
      *p++ = kDigits[b >> 4];
      *p++ = kDigits[b & 0xF];
    }
    *p++ = '"';
    at_ = static_cast<std::size_t>(p - buffer_.get());
  }

  // Hands what is written on when the buffer is fuller than a flush's worth.
  Status Flush(bool force) {
    if (at_ == 0 || (!force && at_ < kFlushAt)) return Status::Ok();
    Status status = sink_.Write(std::string_view(buffer_.get(), at_));
    at_ = 0;
    if (status.ok() && force) status = sink_.Flush(true);
    return status;
  }

 private:
  static constexpr std::size_t kCapacity = 2 << 20;
  static constexpr std::size_t kFlushAt = 1 << 20;

  char* Room(std::size_t n) {
    if (capacity_ - at_ < n) Grow(at_ + n);
    return buffer_.get() + at_;
  }
  void Grow(std::size_t wanted) {
    const std::size_t capacity = std::max(wanted, 2 * capacity_);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (at_ > 0) std::memcpy(grown.get(), buffer_.get(), at_);
    buffer_ = std::move(grown);
    capacity_ = capacity;
  }

  OutputSink& sink_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t at_ = 0;
};

class JsonExporter {
 public:
  JsonExporter(DataBase& db, OutputSink& sink) : db_(db), out_(sink) {
    // Every field of an object repeats its dictionary name and type; their
    // JSON is made once.
    for (std::uint32_t id = 0; id < db.FieldList.Items.size(); ++id) {
      const TFieldDesc& desc = db.FieldList.Items[id];
      std::string name = "\"";
      for (const char ch : NameText(desc.Name)) {
        const JsonChar& j = kJsonChars[static_cast<std::uint8_t>(ch)];
        name.append(j.text, j.size);
      }
      described_.push_back(name + "\"," + std::to_string(desc.ValueType));
    }
  }

  Status Write() {
    out_.Raw("{\"format\":\"");
    out_.Raw(kExportFormatName);
    out_.Raw("\",\"version\":");
    out_.Number(kExportFormatVersion);
    out_.Raw(",\n\"dictionary\":[");
    for (std::uint32_t id = 0; id < described_.size(); ++id) {
      out_.Raw(id == 0 ? "\n[" : ",\n[");
      out_.Number(id);
      out_.Char(',');
      out_.Raw(described_[id]);
      out_.Char(']');
    }
    out_.Raw("\n],\n\"objects\":[");
    DBE_RETURN_IF_ERROR(WriteRecords(db_.Recs, db_.RecCount, *db_.DatImage, false));
    out_.Raw("\n],\n\"texts\":[");
    DBE_RETURN_IF_ERROR(WriteRecords(db_.QuestRecs, db_.QuestCount, *db_.QuestImage, true));
    out_.Raw("\n]}\n");
    return out_.Flush(true);
  }

 private:
  Status WriteRecords(const TRecs& recs, std::uint32_t count, MemoryImage& image, bool texts) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const TRec& rec = recs[i];
      out_.Raw(i == 0 ? "\n{\"record\":" : ",\n{\"record\":");
      out_.Number(i);
      out_.Raw(",\"kind\":");
      out_.Number(rec.Kind);
      out_.Raw(",\"name\":");
      const std::string_view name = NameText(rec.Name);
      out_.String(name);
      for (std::size_t k = name.size(); k < kNameSize; ++k) {
        if (rec.Name[k] != 0) {
          out_.Raw(",\"name_bytes\":");
          out_.HexString(rec.Name);
          break;
        }
      }
      if (DecodeObject(object_, image, rec.Offset, rec.Size).ok() &&
          FillsRecord(object_, rec.Size)) {
        out_.Raw(",\"fields\":[");
        for (std::size_t f = 0; f < object_.Fields.size(); ++f) {
          if (f != 0) out_.Char(',');
          if (texts) {
            WriteTextField(object_.Fields[f]);
          } else {
            WriteObjectField(object_.Fields[f]);
          }
        }
        out_.Raw("]}");
      } else {
        out_.Raw(",\"bytes\":");
        out_.HexString(image.Bytes().subspan(rec.Offset, rec.Size));
        out_.Char('}');
      }
      DBE_RETURN_IF_ERROR(out_.Flush(false));
    }
    return Status::Ok();
  }

  void WriteObjectField(const TData& field) {
    out_.Char('[');
    out_.Number(field.Id);
    out_.Char(',');
    if (field.Id < described_.size()) {
      out_.Raw(described_[field.Id]);
    } else {
      out_.Raw("null,null");
    }
    out_.Char(',');
    bool exact = false;
    switch (FormOf(field, db_.FieldList)) {
      case ValueForm::kText:
        out_.String(TextOf(field));
        exact = TextValueIsExact(field);
        break;
      case ValueForm::kInt:
        out_.Char('"');
        out_.Number(DecodeFixed32(field.Bytes.data()));
        out_.Char('"');
        exact = field.Bytes.size() == kNumberValueSize;
        break;
      case ValueForm::kFloat: {
        const float value = std::bit_cast<float>(DecodeFixed32(field.Bytes.data()));
        // Float texts are digits, ".", "-", "E", "+" and spaces: nothing to escape.
        out_.Char('"');
        out_.Raw(FormatFloatValue(value));
        out_.Char('"');
        exact = field.Bytes.size() == kNumberValueSize && FloatTextIsExact(value);
        break;
      }
      case ValueForm::kBytes:
        out_.String(FieldValueText(field, db_.FieldList));
        break;
    }
    if (!exact) {
      out_.Char(',');
      out_.HexString(field.Bytes);
    }
    out_.Char(']');
  }

  void WriteTextField(const TData& field) {
    out_.Char('[');
    out_.Number(field.Id);
    out_.Char(',');
    out_.String(TextOf(field));
    if (!TextValueIsExact(field)) {
      out_.Char(',');
      out_.HexString(field.Bytes);
    }
    out_.Char(']');
  }

  DataBase& db_;
  JsonOut out_;
  std::vector<std::string> described_;  // "NAME",TYPE of each dictionary Id
  TGXObject object_;
};

}  // namespace

Status WriteJsonExport(DataBase& db, OutputSink& sink) {
  if (!db.DatImage || !db.QuestImage) return Status::Error("no data base is loaded");
  return JsonExporter(db, sink).Write();
}

}  // namespace dbe
