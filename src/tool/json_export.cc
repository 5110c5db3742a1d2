#include "tool/json_export.h"

#include <array>
#include <bit>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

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
std::string_view TextOf(std::span<const std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  const void* nul = size == 0 ? nullptr : std::memchr(begin, 0, size);
  return std::string_view(
      begin,
      nul == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(nul) - begin));
}

// Whether the fields, written again, are exactly the record's bytes: they
// are not when a field runs past the record's end.
bool FillsRecord(std::span<const FieldView> fields, std::uint32_t size) {
  std::uint64_t total = 0;
  for (const FieldView& field : fields) total += kFieldHeaderSize + field.Bytes.size();
  return total == size;
}

// JSON text being made, in a buffer that only grows; every write first
// makes room for its longest form.
class JsonText {
 public:
  JsonText() { Grow(kCapacity); }

  std::string_view Text() const { return std::string_view(buffer_.get(), at_); }
  void Clear() { at_ = 0; }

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
  // A float value text in quotes: digits, ".", "-", "E", "+" and spaces,
  // nothing to escape.
  void FloatString(float value) {
    char* p = Room(2 + kMaxFloatTextSize);
    *p++ = '"';
    p += WriteFloatValue(value, p);
    *p++ = '"';
    at_ = static_cast<std::size_t>(p - buffer_.get());
  }

 private:
  static constexpr std::size_t kCapacity = 1 << 20;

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

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t at_ = 0;
};

// A run of records of one table, written as one piece of the text.
struct Chunk {
  bool texts = false;
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

// The JSON of every dictionary Id's "NAME",TYPE: every field of an object
// repeats them, so they are made once.
std::vector<std::string> DescribeDictionary(const TGXFieldList& fields) {
  std::vector<std::string> described;
  for (const TFieldDesc& desc : fields.Items) {
    std::string name = "\"";
    for (const char ch : NameText(desc.Name)) {
      const JsonChar& j = kJsonChars[static_cast<std::uint8_t>(ch)];
      name.append(j.text, j.size);
    }
    described.push_back(name + "\"," + std::to_string(desc.ValueType));
  }
  return described;
}

// Writes the records of chunks into its text. Reads the data base only, so
// that two of them can work on one data base at once.
class RecordWriter {
 public:
  RecordWriter(const DataBase& db, const std::vector<std::string>& described)
      : db_(db), described_(described) {}

  JsonText& out() { return out_; }

  void Write(const Chunk& chunk) {
    const TRecs& recs = chunk.texts ? db_.QuestRecs : db_.Recs;
    const MemoryImage& image = chunk.texts ? *db_.QuestImage : *db_.DatImage;
    for (std::uint32_t i = chunk.begin; i < chunk.end; ++i) {
      WriteRecord(i, recs[i], image, chunk.texts);
    }
  }

 private:
  void WriteRecord(std::uint32_t i, const TRec& rec, const MemoryImage& image, bool texts) {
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
    if (ViewFields(image, rec.Offset, rec.Size, &fields_).ok() && FillsRecord(fields_, rec.Size)) {
      out_.Raw(",\"fields\":[");
      for (std::size_t f = 0; f < fields_.size(); ++f) {
        if (f != 0) out_.Char(',');
        if (texts) {
          WriteTextField(fields_[f]);
        } else {
          WriteObjectField(fields_[f]);
        }
      }
      out_.Raw("]}");
    } else {
      out_.Raw(",\"bytes\":");
      out_.HexString(image.Bytes().subspan(rec.Offset, rec.Size));
      out_.Char('}');
    }
  }

  void WriteObjectField(const FieldView& field) {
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
        out_.String(TextOf(field.Bytes));
        exact = TextValueIsExact(field.Bytes);
        break;
      case ValueForm::kInt:
        out_.Char('"');
        out_.Number(DecodeFixed32(field.Bytes.data()));
        out_.Char('"');
        exact = field.Bytes.size() == kNumberValueSize;
        break;
      case ValueForm::kFloat: {
        const float value = std::bit_cast<float>(DecodeFixed32(field.Bytes.data()));
        out_.FloatString(value);
        exact = field.Bytes.size() == kNumberValueSize && FloatTextIsExact(value);
        break;
      }
      case ValueForm::kBytes: {
        // Rare: fields the dictionary does not describe, or numbers too short.
        TData copy;
        copy.Id = field.Id;
        copy.Size = static_cast<std::uint32_t>(field.Bytes.size());
        copy.Bytes.assign(field.Bytes.begin(), field.Bytes.end());
        out_.String(FieldValueText(copy, db_.FieldList));
        break;
      }
    }
    if (!exact) {
      out_.Char(',');
      out_.HexString(field.Bytes);
    }
    out_.Char(']');
  }

  void WriteTextField(const FieldView& field) {
    out_.Char('[');
    out_.Number(field.Id);
    out_.Char(',');
    out_.String(TextOf(field.Bytes));
    if (!TextValueIsExact(field.Bytes)) {
      out_.Char(',');
      out_.HexString(field.Bytes);
    }
    out_.Char(']');
  }

  const DataBase& db_;
  const std::vector<std::string>& described_;
  JsonText out_;
  std::vector<FieldView> fields_;  // the record's fields
};

// Records per chunk: some megabytes of text.
constexpr std::uint32_t kChunkRecords = 2048;
// Chunks the second thread may have written ahead of the output.
constexpr std::size_t kChunksAhead = 4;

std::vector<Chunk> ChunksOf(const DataBase& db) {
  std::vector<Chunk> chunks;
  const auto add = [&](bool texts, std::uint32_t count) {
    for (std::uint32_t begin = 0; begin < count; begin += std::min(kChunkRecords, count - begin)) {
      chunks.push_back({texts, begin, begin + std::min(kChunkRecords, count - begin)});
    }
  };
  add(false, std::min<std::uint64_t>(db.RecCount, db.Recs.size()));
  add(true, std::min<std::uint64_t>(db.QuestCount, db.QuestRecs.size()));
  return chunks;
}

// Which chunks the second thread writes: two of every three, since the
// first thread also hands every chunk on to the output.
bool SecondWrites(std::size_t c) { return c % 3 != 0; }
// The place of such a chunk among the second thread's.
std::size_t SecondIndex(std::size_t c) { return c - c / 3 - 1; }

// Writes its chunks on a second thread, a few ahead of the output; the
// caller writes the others and hands every chunk on in order.
class SecondWriter {
 public:
  SecondWriter(const DataBase& db, const std::vector<std::string>& described,
               const std::vector<Chunk>& chunks)
      : chunks_(chunks) {
    for (auto& slot : slots_) slot.writer = std::make_unique<RecordWriter>(db, described);
    thread_ = std::thread([this] { Run(); });
  }
  ~SecondWriter() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // The text of chunk c (one of this thread's), once written; an empty view
  // when the thread failed (out of memory).
  std::string_view Take(std::size_t c) {
    Slot& slot = slots_[SecondIndex(c) % kChunksAhead];
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return slot.ready == c || failed_; });
    if (slot.ready != c) return {};
    return slot.writer->out().Text();
  }
  // Chunk c's slot may take the next chunk.
  void Release(std::size_t c) {
    {
      std::lock_guard lock(mutex_);
      slots_[SecondIndex(c) % kChunksAhead].ready = kNone;
      ++released_;
    }
    changed_.notify_all();
  }

 private:
  static constexpr std::size_t kNone = SIZE_MAX;
  struct Slot {
    std::unique_ptr<RecordWriter> writer;
    std::size_t ready = kNone;  // the chunk whose text the slot holds
  };

  void Run() {
    try {
      for (std::size_t c = 0; c < chunks_.size(); ++c) {
        if (!SecondWrites(c)) continue;
        const std::size_t n = SecondIndex(c);
        Slot& slot = slots_[n % kChunksAhead];
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [&] { return stop_ || n < released_ + kChunksAhead; });
          if (stop_) return;
        }
        slot.writer->out().Clear();
        slot.writer->Write(chunks_[c]);
        {
          std::lock_guard lock(mutex_);
          slot.ready = c;
        }
        changed_.notify_all();
      }
    } catch (const std::bad_alloc&) {
      {
        std::lock_guard lock(mutex_);
        failed_ = true;
      }
      changed_.notify_all();
    }
  }

  const std::vector<Chunk>& chunks_;
  std::array<Slot, kChunksAhead> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t released_ = 0;  // chunks of this thread handed on
  bool stop_ = false;
  bool failed_ = false;
  std::thread thread_;
};

}  // namespace

Status WriteJsonExport(DataBase& db, OutputSink& sink) {
  if (!db.DatImage || !db.QuestImage) return Status::Error("no data base is loaded");
  const std::vector<std::string> described = DescribeDictionary(db.FieldList);
  JsonText text;
  text.Raw("{\"format\":\"");
  text.Raw(kExportFormatName);
  text.Raw("\",\"version\":");
  text.Number(kExportFormatVersion);
  text.Raw(",\n\"dictionary\":[");
  for (std::uint32_t id = 0; id < described.size(); ++id) {
    text.Raw(id == 0 ? "\n[" : ",\n[");
    text.Number(id);
    text.Char(',');
    text.Raw(described[id]);
    text.Char(']');
  }
  text.Raw("\n],\n\"objects\":[");
  DBE_RETURN_IF_ERROR(sink.Write(text.Text()));

  // The text is written in chunks, most of them on a second thread where
  // there is a second core: the output is the same either way.
  const std::vector<Chunk> chunks = ChunksOf(db);
  std::optional<SecondWriter> second;
  if (chunks.size() > 1 && std::thread::hardware_concurrency() > 1) {
    try {
      second.emplace(db, described, chunks);
    } catch (const std::system_error&) {
      second.reset();  // no second thread: this one writes every chunk
    }
  }
  RecordWriter writer(db, described);
  bool in_texts = false;
  for (std::size_t c = 0; c < chunks.size(); ++c) {
    if (chunks[c].texts && !in_texts) {
      DBE_RETURN_IF_ERROR(sink.Write("\n],\n\"texts\":["));
      in_texts = true;
    }
    if (second && SecondWrites(c)) {
      const std::string_view piece = second->Take(c);
      if (piece.empty()) return Status::Error("out of memory while writing the export");
      DBE_RETURN_IF_ERROR(sink.Write(piece));
      second->Release(c);
    } else {
      writer.out().Clear();
      writer.Write(chunks[c]);
      DBE_RETURN_IF_ERROR(sink.Write(writer.out().Text()));
    }
  }
  if (!in_texts) DBE_RETURN_IF_ERROR(sink.Write("\n],\n\"texts\":["));
  DBE_RETURN_IF_ERROR(sink.Write("\n]}\n"));
  return sink.Flush(true);
}

}  // namespace dbe
