#include "tool/json_export.h"

#include <array>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>

#include "catalogue/float_text.h"
#include "catalogue/int_text.h"
#include "catalogue/value_forms.h"
#include "platform/coding.h"
#include "platform/page_memory.h"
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

// Bytes of slack that every request for room in a JsonText adds: the copies
// below move whole blocks of this size at most and may write past the end of
// what they keep.
constexpr std::size_t kSlack = 64;

// JSON text being made, in a buffer that only grows. A writer asks for room
// for the longest form of what it writes, writes through the pointer it is
// given, and ends there. The buffer is whole pages from the system, in huge
// pages where it is large: a chunk's text is megabytes, and taking it in
// small pages costs more than writing it.
class JsonText {
 public:
  explicit JsonText(std::size_t capacity)
      : capacity_(PageRounded(capacity)), buffer_(static_cast<char*>(AllocatePages(capacity_))) {}
  ~JsonText() { FreePages(buffer_, capacity_); }
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;

  std::string_view Text() const { return std::string_view(buffer_, at_); }
  std::size_t Size() const { return at_; }
  void Truncate(std::size_t size) { at_ = std::min(at_, size); }
  void Clear() { at_ = 0; }

  char* Begin(std::size_t n) {
    if (capacity_ - at_ < n + kSlack) Grow(at_ + n + kSlack);
    return buffer_ + at_;
  }
  void End(const char* p) { at_ = static_cast<std::size_t>(p - buffer_); }

  void Raw(std::string_view text) {
    char* p = Begin(text.size());
    std::memcpy(p, text.data(), text.size());
    End(p + text.size());
  }

 private:
  void Grow(std::size_t wanted) {
    const std::size_t capacity = PageRounded(std::max(wanted, 2 * capacity_));
    buffer_ = static_cast<char*>(ResizePages(buffer_, capacity_, capacity));
    capacity_ = capacity;
  }

  std::size_t capacity_;
  char* buffer_;
  std::size_t at_ = 0;
};

// The writers below put their text at p, within room asked for beforehand,
// and return where it ends.

char* PutRaw(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// A number in decimal, as the value text of an integer is written.
char* PutNumber(char* p, std::uint32_t value) { return p + WriteIntValue(value, p); }

// The longest JSON string of n bytes of Windows-1251 text, and the string.
constexpr std::size_t StringRoom(std::size_t n) { return 2 + 6 * n; }
char* PutString(char* p, std::string_view cp1251) {
  *p++ = '"';
  for (const char ch : cp1251) {
    const JsonChar& j = kJsonChars[static_cast<std::uint8_t>(ch)];
    std::memcpy(p, j.text, sizeof(JsonChar));
    p += j.size;
  }
  *p++ = '"';
  return p;
}

constexpr std::size_t HexRoom(std::size_t n) { return 2 + 2 * n; }
char* PutHex(char* p, std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  *p++ = '"';
  for (const std::uint8_t b : bytes) {
    *p++ = kDigits[b >> 4];
    *p++ = kDigits[b & 0xF];
  }
  *p++ = '"';
  return p;
}

// A text value: the bytes up to the first NUL, and whether that text and
// one NUL are exactly the bytes.
struct TextValue {
  std::string_view text;
  bool exact;
};

TextValue TextValueOf(std::span<const std::uint8_t> bytes) {
  const std::size_t size = bytes.size();
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  const void* nul = size == 0 ? nullptr : std::memchr(begin, 0, size);
  if (nul == nullptr) return {std::string_view(begin, size), false};
  const auto length = static_cast<std::size_t>(static_cast<const char*>(nul) - begin);
  return {std::string_view(begin, length), length + 1 == size};
}

// What every field of one dictionary Id starts with, `[ID,"NAME",TYPE,`,
// made once, and the value type that decides how its values are written.
struct FieldHead {
  static constexpr std::size_t kShort = kSlack;
  std::array<char, kShort> text{};  // copied whole when the head fits
  std::string longer;               // the head when it does not
  std::size_t size = 0;
  std::uint32_t type = 0;
};

std::vector<FieldHead> MakeFieldHeads(const TGXFieldList& fields) {
  std::vector<FieldHead> heads(fields.Items.size());
  for (std::uint32_t id = 0; id < heads.size(); ++id) {
    const TFieldDesc& desc = fields.Items[id];
    std::string head = "[";
    head += std::to_string(id);
    head += ",\"";
    for (const char ch : NameText(desc.Name)) {
      const JsonChar& j = kJsonChars[static_cast<std::uint8_t>(ch)];
      head.append(j.text, j.size);
    }
    head += "\"," + std::to_string(desc.ValueType) + ",";
    FieldHead& h = heads[id];
    h.size = head.size();
    h.type = desc.ValueType;
    if (head.size() <= FieldHead::kShort) {
      std::memcpy(h.text.data(), head.data(), head.size());
    } else {
      h.longer = std::move(head);
    }
  }
  return heads;
}

// Float value texts already written, by the value's bits: data bases repeat
// the same values over many objects (0, 1, a price, a mass), and each text
// costs a few hundred instructions to make.
class FloatTexts {
 public:
  struct Entry {
    std::uint32_t bits = 0;
    std::uint8_t size = 0;  // 0: nothing written here yet
    bool exact = false;     // the text reads back as the same bits
    std::array<char, kSlack> text;
  };
  static_assert(kMaxFloatTextSize < kSlack);

  FloatTexts() : entries_(std::make_unique<Entry[]>(kEntries)) {}

  const Entry& Of(std::uint32_t bits) {
    Entry& entry = entries_[(bits * 0x9E3779B1u) >> (32 - kEntryBits)];
    if (entry.bits != bits || entry.size == 0) {
      const float value = std::bit_cast<float>(bits);
      entry.bits = bits;
      entry.size = static_cast<std::uint8_t>(WriteFloatValue(value, entry.text.data()));
      entry.exact = FloatTextIsExact(value);
    }
    return entry;
  }

 private:
  static constexpr int kEntryBits = 10;
  static constexpr std::size_t kEntries = std::size_t{1} << kEntryBits;
  std::unique_ptr<Entry[]> entries_;
};

// A run of records of one table, written as one piece of the text.
struct Chunk {
  bool texts = false;
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

// Writes the records of chunks. Reads the data base only, so that one
// writer on each thread can work on one data base at once.
class RecordWriter {
 public:
  RecordWriter(const DataBase& db, const std::vector<FieldHead>& heads) : db_(db), heads_(heads) {}

  void Write(const Chunk& chunk, JsonText& out) {
    const TRecs& recs = chunk.texts ? db_.QuestRecs : db_.Recs;
    const MemoryImage& image = chunk.texts ? *db_.QuestImage : *db_.DatImage;
    for (std::uint32_t i = chunk.begin; i < chunk.end; ++i) {
      WriteRecord(i, recs[i], image, chunk.texts, out);
    }
  }

 private:
  void WriteRecord(std::uint32_t i, const TRec& rec, const MemoryImage& image, bool texts,
                   JsonText& out) {
    const std::string_view name = NameText(rec.Name);
    // The record's start, its name in the longest form and the name's bytes.
    char* p = out.Begin(128 + StringRoom(kNameSize) + HexRoom(kNameSize));
    p = PutRaw(p, i == 0 ? "\n{\"record\":" : ",\n{\"record\":");
    p = PutNumber(p, i);
    p = PutRaw(p, ",\"kind\":");
    p = PutNumber(p, static_cast<std::uint32_t>(rec.Kind));
    p = PutRaw(p, ",\"name\":");
    p = PutString(p, name);
    for (std::size_t k = name.size(); k < kNameSize; ++k) {
      if (rec.Name[k] != 0) {
        p = PutRaw(p, ",\"name_bytes\":");
        p = PutHex(p, rec.Name);
        break;
      }
    }
    // The fields as they come; should they not fill the record exactly
    // (one runs past its end, or past the end of the file), what was
    // written of them is taken back and the record written as bytes.
    out.End(p);
    const std::size_t before_fields = out.Size();
    out.Raw(",\"fields\":[");
    FieldWalk walk(image, rec.Offset, rec.Size);
    FieldView field;
    for (bool comma = false; walk.Next(&field); comma = true) {
      // A field that runs past the record's end can be as long as the rest
      // of the file, and the record goes out as bytes all the same.
      if (walk.walked() > rec.Size) break;
      if (texts) {
        WriteTextField(field, comma, out);
      } else {
        WriteObjectField(field, comma, out);
      }
    }
    if (walk.stop() == FieldWalk::Stop::kNone && walk.walked() == rec.Size) {
      p = out.Begin(2);
      p = PutRaw(p, "]}");
    } else {
      out.Truncate(before_fields);
      const std::span<const std::uint8_t> bytes = image.Bytes().subspan(rec.Offset, rec.Size);
      p = out.Begin(16 + HexRoom(bytes.size()));
      p = PutRaw(p, ",\"bytes\":");
      p = PutHex(p, bytes);
      *p++ = '}';
    }
    out.End(p);
  }

  void WriteObjectField(const FieldView& field, bool comma, JsonText& out) {
    const std::size_t n = field.Bytes.size();
    const FieldHead* head = field.Id < heads_.size() ? &heads_[field.Id] : nullptr;
    // The head, the value in its longest form and the bytes in hex.
    const std::size_t head_room = head != nullptr ? head->size : 32;
    const std::size_t value_room = std::max(StringRoom(n), 2 + kMaxFloatTextSize);
    char* p = out.Begin(1 + head_room + value_room + 1 + HexRoom(n) + 1);
    *p = ',';
    p += comma ? 1 : 0;
    if (head == nullptr) {
      *p++ = '[';
      p = PutNumber(p, field.Id);
      p = PutRaw(p, ",null,null,");
    } else if (head->longer.empty()) {
      std::memcpy(p, head->text.data(), FieldHead::kShort);
      p += head->size;
    } else {
      p = PutRaw(p, head->longer);
    }

    const std::uint32_t type = head != nullptr ? head->type : UINT32_MAX;
    bool exact = false;
    if (type == kTextValue) {
      const TextValue value = TextValueOf(field.Bytes);
      p = PutString(p, value.text);
      exact = value.exact;
    } else if ((type == kIntValue || type == kFloatValue) && n >= kNumberValueSize) {
      const std::uint32_t bits = DecodeFixed32(field.Bytes.data());
      *p++ = '"';
      if (type == kIntValue) {
        p = PutNumber(p, bits);
        exact = true;
      } else {
        const FloatTexts::Entry& text = floats_.Of(bits);
        std::memcpy(p, text.text.data(), kSlack);
        p += text.size;
        exact = text.exact;
      }
      *p++ = '"';
      exact = exact && n == kNumberValueSize;
    } else {
      // Rare: fields the dictionary does not describe, or numbers too short.
      const std::string text = HexValueText(field.Bytes);
      out.End(p);
      p = out.Begin(StringRoom(text.size()) + 1 + HexRoom(n) + 1);
      p = PutString(p, text);
    }
    if (!exact) {
      *p++ = ',';
      p = PutHex(p, field.Bytes);
    }
    *p++ = ']';
    out.End(p);
  }

  void WriteTextField(const FieldView& field, bool comma, JsonText& out) {
    const std::size_t n = field.Bytes.size();
    char* p = out.Begin(2 + 20 + 1 + StringRoom(n) + 1 + HexRoom(n) + 1);
    *p = ',';
    p += comma ? 1 : 0;
    *p++ = '[';
    p = PutNumber(p, field.Id);
    *p++ = ',';
    const TextValue value = TextValueOf(field.Bytes);
    p = PutString(p, value.text);
    if (!value.exact) {
      *p++ = ',';
      p = PutHex(p, field.Bytes);
    }
    *p++ = ']';
    out.End(p);
  }

  const DataBase& db_;
  const std::vector<FieldHead>& heads_;
  FloatTexts floats_;
};

// Records per chunk: some megabytes of text.
constexpr std::uint32_t kChunkRecords = 2048;
// A chunk ends once its records hold this many bytes, whatever their count:
// the text of a chunk is held until it is handed on, and index entries may
// all name one large record.
constexpr std::uint64_t kChunkBytes = std::uint64_t{1} << 20;
// Room first taken for a chunk's text: more than its records take in most
// data bases.
constexpr std::size_t kChunkText = std::size_t{4} << 20;
// Chunks written and not yet handed on, at most.
constexpr std::size_t kChunksAhead = 4;

std::vector<Chunk> ChunksOf(const DataBase& db) {
  std::vector<Chunk> chunks;
  const auto add = [&](bool texts, const TRecs& recs, std::uint32_t count) {
    std::uint32_t begin = 0;
    std::uint64_t bytes = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      bytes += recs[i].Size;
      if (i + 1 - begin == kChunkRecords || bytes >= kChunkBytes || i + 1 == count) {
        chunks.push_back({texts, begin, i + 1});
        begin = i + 1;
        bytes = 0;
      }
    }
  };
  add(false, db.Recs,
      static_cast<std::uint32_t>(std::min<std::uint64_t>(db.RecCount, db.Recs.size())));
  add(true, db.QuestRecs,
      static_cast<std::uint32_t>(std::min<std::uint64_t>(db.QuestCount, db.QuestRecs.size())));
  return chunks;
}

// The chunks, written by this thread and (where there is a second core) a
// helper, each taking the next chunk not yet taken; this thread also hands
// the written chunks on to the output in order, which comes first whenever
// the next one is ready. A few chunks at most are written ahead of the
// output, each in a slot of its own.
class ChunkWriters {
 public:
  ChunkWriters(const DataBase& db, const std::vector<FieldHead>& heads,
               const std::vector<Chunk>& chunks)
      : db_(db), heads_(heads), chunks_(chunks) {}
  ~ChunkWriters() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    if (helper_.joinable()) helper_.join();
  }

  // Starts the helper; without one, this thread writes every chunk.
  void StartHelper() {
    try {
      helper_ = std::thread([this] { RunHelper(); });
    } catch (const std::system_error&) {
    }
  }

  // Writes every chunk and hands each on, in order, to `put`; stops at the
  // first error it returns.
  template <typename Put>
  Status Run(Put put) {
    RecordWriter writer(db_, heads_);
    std::unique_lock lock(mutex_);
    while (output_ < chunks_.size()) {
      Slot& next = slots_[output_ % kChunksAhead];
      if (next.ready) {
        lock.unlock();
        const Status status = put(chunks_[output_], next.text.Text());
        lock.lock();
        if (!status.ok()) return status;
        next.ready = false;
        ++output_;
        changed_.notify_all();
      } else if (CanTake()) {
        WriteNext(writer, lock);
      } else if (failed_) {
        return Status::Error("out of memory while writing the export");
      } else {
        changed_.wait(lock);
      }
    }
    return Status::Ok();
  }

 private:
  // Each slot on cache lines of its own: the two threads write into the
  // texts of different slots at once, and a line they shared would go back
  // and forth between the cores at every field.
  struct alignas(128) Slot {
    JsonText text{kChunkText};
    bool ready = false;  // holds its chunk, written
  };

  bool CanTake() const { return taken_ < chunks_.size() && taken_ < output_ + kChunksAhead; }

  // Takes the next chunk and writes it into its slot, with the lock
  // released meanwhile.
  void WriteNext(RecordWriter& writer, std::unique_lock<std::mutex>& lock) {
    const std::size_t c = taken_++;
    lock.unlock();
    Slot& slot = slots_[c % kChunksAhead];
    slot.text.Clear();
    writer.Write(chunks_[c], slot.text);
    lock.lock();
    slot.ready = true;
  }

  void RunHelper() {
    try {
      RecordWriter writer(db_, heads_);
      std::unique_lock lock(mutex_);
      for (;;) {
        changed_.wait(lock, [&] { return stop_ || taken_ >= chunks_.size() || CanTake(); });
        if (stop_ || taken_ >= chunks_.size()) return;
        WriteNext(writer, lock);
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

  const DataBase& db_;
  const std::vector<FieldHead>& heads_;
  const std::vector<Chunk>& chunks_;
  std::array<Slot, kChunksAhead> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t taken_ = 0;   // chunks taken by a writer
  std::size_t output_ = 0;  // chunks handed on
  bool stop_ = false;
  bool failed_ = false;
  std::thread helper_;
};

}  // namespace

Status WriteJsonExport(DataBase& db, OutputSink& sink) {
  if (!db.DatImage || !db.QuestImage) return Status::Error("no data base is loaded");
  const std::vector<FieldHead> heads = MakeFieldHeads(db.FieldList);
  JsonText text(1 << 16);
  text.Raw("{\"format\":\"");
  text.Raw(kExportFormatName);
  text.Raw("\",\"version\":");
  text.Raw(std::to_string(kExportFormatVersion));
  text.Raw(",\n\"dictionary\":[");
  for (std::uint32_t id = 0; id < heads.size(); ++id) {
    const FieldHead& head = heads[id];
    text.Raw(id == 0 ? "\n" : ",\n");
    // The head without its last comma closes as the entry.
    const std::string_view entry =
        head.longer.empty() ? std::string_view(head.text.data(), head.size) : head.longer;
    text.Raw(entry.substr(0, entry.size() - 1));
    text.Raw("]");
  }
  text.Raw("\n],\n\"objects\":[");
  DBE_RETURN_IF_ERROR(sink.Write(text.Text()));

  // The output is the same whichever thread writes a chunk.
  const std::vector<Chunk> chunks = ChunksOf(db);
  ChunkWriters writers(db, heads, chunks);
  if (chunks.size() > 1 && std::thread::hardware_concurrency() > 1) writers.StartHelper();
  bool in_texts = false;
  DBE_RETURN_IF_ERROR(writers.Run([&](const Chunk& chunk, std::string_view piece) {
    if (chunk.texts && !in_texts) {
      DBE_RETURN_IF_ERROR(sink.Write("\n],\n\"texts\":["));
      in_texts = true;
    }
    return sink.Write(piece);
  }));
  if (!in_texts) DBE_RETURN_IF_ERROR(sink.Write("\n],\n\"texts\":["));
  DBE_RETURN_IF_ERROR(sink.Write("\n]}\n"));
  return sink.Flush(true);
}

}  // namespace dbe
