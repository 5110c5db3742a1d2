#include "tool/json_export.h"

#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "catalogue/float_text.h"
#include "catalogue/int_text.h"
#include "catalogue/value_forms.h"
#include "platform/coding.h"
#include "platform/cp1251.h"
#include "tool/export_format.h"
#include "tool/field_values.h"
#include "tool/json_text.h"

namespace dbe {
namespace {

void AppendNumber(std::uint32_t value, std::string& out) {
  char digits[kMaxIntTextSize];
  out.append(digits, WriteIntValue(value, digits));
}

// Writes the lines of one data base into the sink's buffer, handing it on
// after each record: what is held at once is one record's line.
class JsonWriter {
 public:
  JsonWriter(const DataBase& db, OutputSink& sink) : db_(db), sink_(sink), out_(sink.buffer()) {}

  Status Write() {
    out_ += "{\"format\":\"";
    out_ += kExportFormatName;
    out_ += "\",\"version\":" + std::to_string(kExportFormatVersion) + "}\n";
    for (std::uint32_t id = 0; id < db_.FieldList.Items.size(); ++id) {
      const TFieldDesc& desc = db_.FieldList.Items[id];
      out_ += "{\"field\":";
      AppendNumber(id, out_);
      out_ += ",\"name\":";
      AppendJsonString(Cp1251ToUtf8(NameText(desc.Name)), out_);
      out_ += ",\"type\":";
      AppendNumber(desc.ValueType, out_);
      out_ += "}\n";
    }
    const std::uint32_t objects = db_.RecCount();
    const std::uint32_t texts = db_.QuestCount();
    for (std::uint32_t i = 0; i < objects; ++i) {
      WriteRecord(i, db_.Recs[i], *db_.DatImage, false);
      DBE_RETURN_IF_ERROR(sink_.Flush(false));
    }
    for (std::uint32_t i = 0; i < texts; ++i) {
      WriteRecord(i, db_.QuestRecs[i], *db_.QuestImage, true);
      DBE_RETURN_IF_ERROR(sink_.Flush(false));
    }
    out_ += "{\"end\":true,\"objects\":";
    AppendNumber(objects, out_);
    out_ += ",\"texts\":";
    AppendNumber(texts, out_);
    out_ += "}\n";
    return sink_.Flush(true);
  }

 private:
  void WriteRecord(std::uint32_t i, const TRec& rec, const MemoryImage& image, bool texts) {
    const std::string_view name = NameText(rec.Name);
    out_ += texts ? "{\"text\":" : "{\"object\":";
    AppendNumber(i, out_);
    out_ += ",\"kind\":";
    AppendNumber(static_cast<std::uint32_t>(rec.Kind), out_);
    out_ += ",\"name\":";
    AppendText(name);
    for (std::size_t k = name.size(); k < kNameSize; ++k) {
      if (rec.Name[k] != 0) {
        out_ += ",\"name_bytes\":";
        AppendHexString(rec.Name, out_);
        break;
      }
    }
    // The fields as they come; should they not fill the record exactly (one
    // runs past its end, or past the end of the file), what was written of
    // them is taken back and the record written as bytes.
    const std::size_t before_fields = out_.size();
    out_ += ",\"fields\":[";
    FieldWalk walk(image, rec.Offset, rec.Size);
    FieldView field;
    for (bool comma = false; walk.Next(&field); comma = true) {
      // A field that runs past the record's end can be as long as the rest
      // of the file, and the record goes out as bytes all the same.
      if (walk.walked() > rec.Size) break;
      if (comma) out_ += ',';
      if (texts) {
        WriteTextField(field);
      } else {
        WriteObjectField(field);
      }
    }
    if (walk.stop() == FieldWalk::Stop::kNone && walk.walked() == rec.Size) {
      out_ += "]}\n";
    } else {
      out_.resize(before_fields);
      out_ += ",\"bytes\":";
      AppendHexString(image.Bytes().subspan(rec.Offset, rec.Size), out_);
      out_ += "}\n";
    }
  }

  void WriteObjectField(const FieldView& field) {
    out_ += '[';
    AppendNumber(field.Id, out_);
    out_ += ',';
    const std::span<const std::uint8_t> bytes = field.Bytes;
    bool exact = false;
    switch (FormOf(field, db_.FieldList)) {
      case ValueForm::kText:
        exact = AppendTextValue(bytes);
        break;
      case ValueForm::kInt:
        out_ += '"';
        AppendNumber(DecodeFixed32(bytes.data()), out_);
        out_ += '"';
        exact = bytes.size() == kNumberValueSize;
        break;
      case ValueForm::kFloat: {
        const float value = std::bit_cast<float>(DecodeFixed32(bytes.data()));
        char text[kMaxFloatTextSize];
        out_ += '"';
        out_.append(text, WriteFloatValue(value, text));
        out_ += '"';
        exact = bytes.size() == kNumberValueSize && FloatTextIsExact(value);
        break;
      }
      case ValueForm::kBytes:
        AppendJsonString(HexValueText(bytes), out_);
        break;
    }
    if (!exact) {
      out_ += ',';
      AppendHexString(bytes, out_);
    }
    out_ += ']';
  }

  void WriteTextField(const FieldView& field) {
    out_ += '[';
    AppendNumber(field.Id, out_);
    out_ += ',';
    if (!AppendTextValue(field.Bytes)) {
      out_ += ',';
      AppendHexString(field.Bytes, out_);
    }
    out_ += ']';
  }

  // The text of a text value (its bytes up to the first NUL); true when that
  // text and one NUL are exactly its bytes.
  bool AppendTextValue(std::span<const std::uint8_t> bytes) {
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const void* nul = bytes.empty() ? nullptr : std::memchr(begin, 0, bytes.size());
    if (nul == nullptr) {
      AppendText(std::string_view(begin, bytes.size()));
      return false;
    }
    const auto length = static_cast<std::size_t>(static_cast<const char*>(nul) - begin);
    AppendText(std::string_view(begin, length));
    return length + 1 == bytes.size();
  }

  void AppendText(std::string_view cp1251) {
    utf8_.clear();
    AppendCp1251AsUtf8(cp1251, &utf8_);
    AppendJsonString(utf8_, out_);
  }

  const DataBase& db_;
  OutputSink& sink_;
  std::string& out_;
  std::string utf8_;
};

}  // namespace

Status WriteJsonExport(DataBase& db, OutputSink& sink) {
  if (!db.DatImage || !db.QuestImage)
    return Status::Error(Message::Plain("no data base is loaded"));
  JsonWriter writer(db, sink);
  return writer.Write();
}

}  // namespace dbe
