#include "tool/json_import.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>

#include "catalogue/decimal_digits.h"
#include "catalogue/float_text.h"
#include "catalogue/value_forms.h"
#include "db/object_record.h"
#include "platform/coding.h"
#include "platform/page_memory.h"
#include "tool/cp1251.h"
#include "tool/export_format.h"
#include "tool/field_values.h"
#include "tool/json_reader.h"
#include "platform/quoted_text.h"

namespace dbe {
namespace {

constexpr std::uint64_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

// One index and its record file as they are rebuilt. Tables that threads
// fill side by side must not share a cache line: each record written moves
// the ends of both.
struct alignas(128) RecordTable {
  MemoryImage image;
  TRecs recs;

  // Room for the records of `text` bytes of JSON: their bytes take less
  // than their text, and a record takes some dozens of characters. Room
  // that is never written costs address space only, and an image that need
  // not grow is never moved.
  void ReserveFor(std::size_t text) {
    constexpr std::size_t kMostRoom = std::size_t{1} << 30;
    image.Reserve(std::min(text, kMostRoom));
    recs.reserve(std::min(text, kMostRoom) / 64);
    AdviseHugePages(recs.data(), recs.capacity() * sizeof(TRec));
  }
};

// A run of objects from a place in the file on, read ahead by whichever
// thread is free while the first thread reads the file from its start. Where
// a record begins cannot be known without reading from the start, so each
// run starts at a guess: a line that starts a record. A run ends where the
// next one starts, and the last at the end of the objects. The first thread
// takes runs over, in order, only when it arrives at exactly the place where
// the first one starts; a run that does not end where the next one starts,
// or that met any error, is thrown away with all after it, and the first
// thread reads on from its start by itself, so that the outcome and every
// message are those of reading the file from start to end.
//
// Where the texts' array follows the objects, as export writes it, the last
// run reads it as well, and the first thread takes it over in the same way
// when it arrives at the start of that array.
struct RunAhead {
  std::uint64_t at = 0;     // where the guess starts: the line break after a ","
  std::uint64_t until = 0;  // where the next run starts; 0 for the last run
  // Where the run ends (at `until`, or before the "]" of the objects),
  // counted from `at`.
  JsonReader::Place end;
  Status status;
  // The records read, [first, last) of the table of the thread that read
  // the run: each thread puts all of its runs in one table, so that the
  // memory for them is taken, and handed over, once.
  RecordTable* table = nullptr;
  std::size_t first = 0, last = 0;
  // For the last run, the texts, when status is ok: read when texts_status
  // is ok too, from texts_start (after the "[") to texts_end (before the
  // "]"), counted from `at` as well.
  Status texts_status;
  JsonReader::Place texts_start, texts_end;
  RecordTable texts;
};

// The runs, and a helper thread that reads them; the first thread joins in
// when it arrives where they start. Each thread takes the next run that no
// one has taken.
class RunsAhead {
 public:
  // Reads a run into `table`; `buffer` is the thread's, for its readers of
  // the file.
  using ReadRun = std::function<void(RunAhead&, const std::atomic<bool>& stop, RecordTable& table,
                                     std::vector<char>& buffer)>;

  // `room`: the JSON text of all runs, for the room each thread's table
  // takes.
  RunsAhead(std::vector<RunAhead> runs, std::size_t room, ReadRun read)
      : runs_(std::move(runs)), room_(room), read_(std::move(read)) {}
  ~RunsAhead() {
    stop_ = true;
    if (helper_.joinable()) helper_.join();
  }
  RunsAhead(const RunsAhead&) = delete;
  RunsAhead& operator=(const RunsAhead&) = delete;

  // False when no thread could be started: no run is then read.
  bool Start() {
    try {
      helper_ = std::thread([this] { ReadAll(tables_[0]); });
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  // Reads the runs no one has taken yet, waits for the others and stops the
  // helper; the runs are then all read, or left with an error.
  std::vector<RunAhead>& Finish() {
    ReadAll(tables_[1]);
    if (helper_.joinable()) helper_.join();
    return runs_;
  }

  const RunAhead& first() const { return runs_.front(); }
  std::array<RecordTable, 2>& tables() { return tables_; }

 private:
  void ReadAll(RecordTable& table) {
    std::vector<char> buffer;
    while (!stop_.load(std::memory_order_relaxed)) {
      // The last run, which reads the texts as well, is taken first: the
      // longest one must not be what a thread is left waiting for.
      const std::size_t taken = next_.fetch_add(1);
      if (taken >= runs_.size()) return;
      RunAhead& run = runs_[(taken + runs_.size() - 1) % runs_.size()];
      try {
        if (table.recs.capacity() == 0) table.ReserveFor(room_);
        run.table = &table;
        run.first = table.recs.size();
        read_(run, stop_, table, buffer);
        run.last = table.recs.size();
      } catch (const std::bad_alloc&) {
        run.status = Status::Error("out of memory");
      }
    }
  }

  std::vector<RunAhead> runs_;
  std::size_t room_;
  ReadRun read_;
  std::array<RecordTable, 2> tables_;  // the helper's, the first thread's
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stop_{false};
  std::thread helper_;
};

class JsonImporter {
 public:
  // Starts reading runs ahead, or gives none.
  using StartAhead = std::function<RunsAhead*()>;

  // start_ahead is called when the objects' array begins: only a file that
  // is a valid document that far is worth the guesses (which read far into
  // the file), and a bad one then fails at its first bad byte.
  JsonImporter(JsonReader& reader, const TGXFieldList& fields, StartAhead start_ahead = nullptr)
      : reader_(reader), fields_(fields), start_ahead_(std::move(start_ahead)) {
    for (const TFieldDesc& desc : fields.Items) {
      types_.push_back(desc.ValueType);
      names_.push_back(Cp1251ToUtf8(NameText(desc.Name)));
      // The name and type as export writes them after the Id. A name that
      // would need escapes is left to the general reader.
      const std::string& name = names_.back();
      const bool plain = std::none_of(name.begin(), name.end(), [](char c) {
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
      });
      described_.push_back(plain ? ",\"" + name + "\"," + std::to_string(desc.ValueType) + ","
                                 : "");
    }
  }

  // For a run read ahead: object records from the reader's place on, to the
  // "," after which the reader is `until` bytes further, or with until 0 to
  // the "]" that ends their array.
  Status ReadObjectRun(const std::atomic<bool>& stop, std::uint64_t until, RecordTable* table,
                       JsonReader::Place* end) {
    return ReadRun(stop, false, until, table, end);
  }

  // For the last run, after the objects: the texts' array when it is the
  // next member, to the "]" that ends it.
  Status ReadTextRun(const std::atomic<bool>& stop, RecordTable* table, JsonReader::Place* start,
                     JsonReader::Place* end) {
    std::string_view key;
    if (!reader_.Consume(',')) return Status::Error("no member follows the objects");
    DBE_RETURN_IF_ERROR(reader_.ReadString(&key, &scratch_));
    if (key != "texts" || !reader_.Consume(':') || !reader_.Consume('[')) {
      return Status::Error("the texts do not follow the objects");
    }
    // As the first reader's ReadArray: the white space before the first
    // record is behind it when it arrives there.
    if (reader_.Consume(']')) return Status::Error("no texts");
    *start = reader_.Here();
    list_ = "texts";
    return ReadRun(stop, true, 0, table, end);
  }

  // Records from the reader's place on, to `until` (see ReadObjectRun) or
  // to the "]" that ends their array; *end is where the run ends, before
  // that "," or "]".
  Status ReadRun(const std::atomic<bool>& stop, bool texts, std::uint64_t until, RecordTable* table,
                 JsonReader::Place* end) {
    record_ = kSomeRecord;
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) return Status::Error("stopped");
      DBE_RETURN_IF_ERROR(ReadRecord(texts, table));
      if (table->recs.size() >= kMaxU32) return Status::Error("too many records");
      const std::uint64_t record_end = reader_.Offset();
      if (!reader_.Consume(',')) break;
      if (until != 0 && reader_.Offset() >= until) {
        // The next run goes on only from exactly here; the "," right after
        // the record is on the line the reader is on.
        if (reader_.Offset() != until || record_end + 1 != until) {
          return Status::Error("the next run does not start at a record");
        }
        *end = reader_.Here();
        --end->offset;
        return Status::Ok();
      }
    }
    if (until != 0) return Status::Error("the objects end before the next run");
    *end = reader_.Here();
    if (!reader_.Consume(']')) return Status::Error("expected \"]\"");
    return Status::Ok();
  }

  Status Read(RecordTable* objects, RecordTable* texts) {
    bool seen[5] = {};
    static constexpr std::string_view kKeys[5] = {"format", "version", "dictionary", "objects",
                                                  "texts"};
    DBE_RETURN_IF_ERROR(reader_.ReadObject([&](std::string_view key) -> Status {
      std::size_t k = 0;
      while (k < 5 && kKeys[k] != key) ++k;
      if (k == 5) return reader_.ErrorHere("unknown member " + Quoted(key));
      if (seen[k]) return reader_.ErrorHere(Quoted(key) + " is given twice");
      seen[k] = true;
      switch (k) {
        case 0: {
          std::string_view format;
          DBE_RETURN_IF_ERROR(reader_.ReadString(&format, &scratch_));
          if (format != kExportFormatName) {
            return reader_.ErrorHere(
                "this is not a data base written by dbtool export "
                "(\"format\" is not \"" +
                std::string(kExportFormatName) + "\")");
          }
          return Status::Ok();
        }
        case 1: {
          std::uint64_t version = 0;
          DBE_RETURN_IF_ERROR(reader_.ReadWholeNumber(kMaxU32, &version));
          if (version != kExportFormatVersion) {
            return reader_.ErrorHere("version " + std::to_string(version) +
                                     " of the format is not known; this dbtool reads version " +
                                     std::to_string(kExportFormatVersion));
          }
          return Status::Ok();
        }
        case 2:
          return reader_.ReadArray([&](std::size_t) { return ReadDictionaryEntry(); });
        case 3:
          return ReadRecords("objects", false, objects);
        default:
          return ReadRecords("texts", true, texts);
      }
    }));
    DBE_RETURN_IF_ERROR(reader_.ExpectEnd());
    for (std::size_t k : {0, 1, 3, 4}) {
      if (!seen[k]) {
        return Status::Error("the file has no \"" + std::string(kKeys[k]) +
                             "\"; it is not a data base written by dbtool export");
      }
    }
    return Status::Ok();
  }

 private:
  // The parts of a field as read, before they are checked and stored. The
  // views point into the reader's buffer or into the copies below.
  struct FieldParts {
    std::uint64_t Id = 0;
    bool Described = false;  // name and type were found to be the dictionary's
    bool HasName = false;
    std::string_view Name;
    bool HasType = false;
    std::uint64_t Type = 0;
    bool HasValue = false;
    std::string_view Value;
    bool HasHex = false;
    std::string_view Hex;
    const char* Start = nullptr;  // where the compact form starts, its '['
    const char* End = nullptr;    // the end of the text it was read from
  };

  // An entry of the exported dictionary must be the folder's own.
  Status ReadDictionaryEntry() {
    std::uint64_t id = 0, type = 0;
    std::string name;
    DBE_RETURN_IF_ERROR(reader_.Expect('[', "a dictionary entry [ID, NAME, TYPE]"));
    DBE_RETURN_IF_ERROR(reader_.ReadWholeNumber(kMaxU32, &id));
    DBE_RETURN_IF_ERROR(reader_.Expect(',', "\",\""));
    DBE_RETURN_IF_ERROR(reader_.ReadString(&name));
    DBE_RETURN_IF_ERROR(reader_.Expect(',', "\",\""));
    DBE_RETURN_IF_ERROR(reader_.ReadWholeNumber(kMaxU32, &type));
    DBE_RETURN_IF_ERROR(reader_.Expect(']', "\"]\""));
    if (id >= fields_.Items.size() || names_[id] != name || fields_.Items[id].ValueType != type) {
      return reader_.ErrorHere("the file was written with another dictionary: its field " +
                               std::to_string(id) + " is " + Quoted(name) + " of type " +
                               std::to_string(type) + ", " + DescribeOwnField(id));
    }
    return Status::Ok();
  }

  std::string DescribeOwnField(std::uint64_t id) const {
    if (id >= fields_.Items.size()) {
      return "and this folder's dictionary has only " + std::to_string(fields_.Items.size()) +
             " fields";
    }
    return "here it is \"" + names_[id] + "\" of type " +
           std::to_string(fields_.Items[id].ValueType);
  }

  Status ReadRecords(std::string_view list, bool texts, RecordTable* table) {
    return reader_.ReadArray([&](std::size_t index) -> Status {
      if (!texts && index == 0 && start_ahead_) {
        ahead_ = start_ahead_();
        start_ahead_ = nullptr;
      }
      if (!texts && ahead_ != nullptr && reader_.Offset() == ahead_->first().at &&
          TakeRunsAhead(table)) {
        return Status::Ok();
      }
      if (texts && index == 0 && texts_from_ != nullptr && TakeTextsAhead(table)) {
        return Status::Ok();
      }
      list_ = list;
      record_ = table->recs.size();
      if (index >= kMaxU32 || table->recs.size() >= kMaxU32) {
        return reader_.ErrorHere(Where() + ": too many records");
      }
      return ReadRecord(texts, table);
    });
  }

  // Appends the runs read ahead, in order, as far as each ends where the
  // next starts, and goes on after them; false, having changed nothing, when
  // not even the first can stand for reading on here.
  bool TakeRunsAhead(RecordTable* table) {
    RunsAhead& ahead = *ahead_;
    ahead_ = nullptr;  // they are tried once
    std::vector<RunAhead>& runs = ahead.Finish();
    std::array<RecordTable, 2>& parts = ahead.tables();
    // A run that ends before `until` has its error; the last one reads to
    // the end of the objects.
    std::size_t taken = 0;
    std::size_t records = table->recs.size();
    while (taken < runs.size() && runs[taken].status.ok() &&
           records + (runs[taken].last - runs[taken].first) < kMaxU32) {
      records += runs[taken].last - runs[taken].first;
      ++taken;
    }
    std::uint64_t bytes = table->image.Size();
    for (const RecordTable& part : parts) bytes += kLargeBlock + part.image.Size();
    if (taken == 0 || bytes > kMaxU32) return false;

    // The bytes of both tables go after this one's; the records, which
    // name them by offset, in the order of the runs.
    std::array<std::uint32_t, 2> base{};
    for (std::size_t t = 0; t < parts.size(); ++t) {
      base[t] = static_cast<std::uint32_t>(table->image.AppendWithGap(std::move(parts[t].image)));
    }
    table->recs.reserve(records);
    // Each run counted offsets and lines from where it starts; the first
    // starts here.
    JsonReader::Place at = reader_.Here();
    JsonReader::Place end;
    for (std::size_t k = 0; k < taken; ++k) {
      RunAhead& run = runs[k];
      const std::uint32_t offset = base[run.table == &parts[0] ? 0 : 1];
      for (std::size_t i = run.first; i < run.last; ++i) {
        TRec rec = run.table->recs[i];
        rec.Offset += offset;
        table->recs.push_back(rec);
      }
      end = FromAt(at, run.end);
      if (run.until == 0) {
        texts_from_ = &run;
        texts_at_ = at;
      }
      at = end;
      at.offset += 1;  // where the next run starts, after the ","
    }
    reader_.JumpTo(end);
    return true;
  }

  // A place that a run starting at `at` counted from there.
  static JsonReader::Place FromAt(const JsonReader::Place& at, const JsonReader::Place& run) {
    return {at.offset + run.offset, at.line + run.line - 1,
            run.line > 1 ? at.offset + run.line_start : at.line_start};
  }

  // Takes the texts over from the last run, whose objects were taken, when
  // it read them from exactly here (the start of an empty table).
  bool TakeTextsAhead(RecordTable* table) {
    RunAhead& run = *texts_from_;
    texts_from_ = nullptr;  // tried once
    if (!run.texts_status.ok() || !table->recs.empty() || table->image.Size() != 0 ||
        reader_.Offset() != FromAt(texts_at_, run.texts_start).offset) {
      return false;
    }
    *table = std::move(run.texts);
    reader_.JumpTo(FromAt(texts_at_, run.texts_end));
    return true;
  }

  Status ReadRecord(bool texts, RecordTable* table) {
    if (ReadCompactRecord(texts, table)) return Status::Ok();
    bool seen[6] = {};
    static constexpr std::string_view kKeys[6] = {"record",     "kind",   "name",
                                                  "name_bytes", "fields", "bytes"};
    TRec rec;
    std::string name;
    std::vector<std::uint8_t> name_bytes;
    std::vector<std::uint8_t> raw;
    used_ = 0;
    DBE_RETURN_IF_ERROR(reader_.ReadObject([&](std::string_view key) -> Status {
      std::size_t k = 0;
      while (k < 6 && kKeys[k] != key) ++k;
      if (k == 6) return Fail("unknown member " + Quoted(key));
      if (seen[k]) return Fail(Quoted(key) + " is given twice");
      seen[k] = true;
      std::uint64_t number = 0;
      std::string_view text;
      switch (k) {
        case 0:
          return reader_.ReadWholeNumber(kMaxU32, &number);
        case 1:
          DBE_RETURN_IF_ERROR(reader_.ReadWholeNumber(kMaxU32, &number));
          rec.Kind = static_cast<std::uint32_t>(number);
          return Status::Ok();
        case 2:
          DBE_RETURN_IF_ERROR(reader_.ReadString(&text, &scratch_));
          return ToCp1251(text, "the name", &name);
        case 3:
          DBE_RETURN_IF_ERROR(reader_.ReadString(&text, &scratch_));
          if (!ParseHex(text, &name_bytes) || name_bytes.size() != kNameSize) {
            return Fail("\"name_bytes\" must be 64 hexadecimal digits");
          }
          return Status::Ok();
        case 4:
          return reader_.ReadArray([&](std::size_t f) {
            field_ = f;
            return ReadField(texts, NextField());
          });
        default:
          DBE_RETURN_IF_ERROR(reader_.ReadString(&text, &scratch_));
          if (!ParseHex(text, &raw))
            return Fail("\"bytes\" must be hexadecimal digits, two a byte");
          return Status::Ok();
      }
    }));
    if (!seen[1]) return Fail("the record has no \"kind\"");
    if (!seen[2]) return Fail("the record has no \"name\"");
    if (seen[4] == seen[5]) return Fail("the record needs either \"fields\" or \"bytes\"");
    DBE_RETURN_IF_ERROR(SetName(name, name_bytes, seen[3], &rec));

    MemoryImage& image = table->image;
    if (seen[4]) {
      Status status = EncodeFields(image, &rec);
      if (!status.ok()) return Fail(MessageForTerminal(status.message()));
    } else {
      if (image.Size() > kMaxU32 || raw.size() > kMaxU32 - image.Size()) {
        return Fail("the record does not fit: the file would grow past 4 GiB");
      }
      rec.Offset = static_cast<std::uint32_t>(image.Size());
      rec.Size = static_cast<std::uint32_t>(raw.size());
      image.Seek(0, MemoryImage::Origin::kEnd);
      image.Write(raw.data(), raw.size());
    }
    table->recs.push_back(rec);
    return Status::Ok();
  }

  // A record as export writes it, {"record":0,"kind":9,"name":"...",
  // "fields":[...]} with every field in the compact form, read straight from
  // the text into the table. False, having changed nothing, for any other
  // record (and for one that is wrong), which the general reader then reads
  // and reports on.
  bool ReadCompactRecord(bool texts, RecordTable* table) {
    // The window is only a bound for a reader of a file; text held in memory
    // is there whole. A longer record is read by the general reader.
    constexpr std::size_t kWindow = 1 << 18;
    const std::string_view window = reader_.Peek(kWindow);
    const char* p = window.data();
    const char* const end = p + window.size();
    const auto literal = [&](std::string_view text) {
      if (static_cast<std::size_t>(end - p) < text.size() ||
          std::memcmp(p, text.data(), text.size()) != 0) {
        return false;
      }
      p += text.size();
      return true;
    };
    // Export starts each record on a line of its own.
    while (p != end && (*p == '\n' || *p == '\r' || *p == ' ' || *p == '\t')) ++p;
    std::uint64_t number = 0;
    std::string_view name_text;
    if (!literal("{\"record\":") || (p = ParseCompactNumber(p, end, &number)) == nullptr ||
        !literal(",\"kind\":") || (p = ParseCompactNumber(p, end, &number)) == nullptr ||
        !literal(",\"name\":") || (p = ParseCompactString(p, end, &name_text)) == nullptr) {
      return false;
    }
    TRec rec;
    rec.Kind = static_cast<std::uint32_t>(number);
    // A name of 32 bytes takes at most 96 bytes of UTF-8.
    std::uint8_t name[kNameSize * 3 + kConvertPadding];
    if (name_text.size() > kNameSize * 3) return false;
    const std::size_t name_size =
        static_cast<std::size_t>(end - (name_text.data() + name_text.size())) >= kConvertPadding
            ? ConvertUtf8ToCp1251Padded(name_text, name)
            : ConvertUtf8ToCp1251(name_text, name);
    if (name_size > kNameSize) return false;  // kNotCp1251 among them
    rec.Name.fill(0);
    std::memcpy(rec.Name.data(), name, name_size);
    if (literal(",\"name_bytes\":")) {
      std::string_view hex;
      if ((p = ParseCompactString(p, end, &hex)) == nullptr || !ParseHex(hex, rec.Name)) {
        return false;
      }
      if (NameText(rec.Name) != std::string_view(reinterpret_cast<const char*>(name), name_size)) {
        return false;
      }
    }
    if (!literal(",\"fields\":[")) return false;

    MemoryImage& image = table->image;
    const std::size_t start = static_cast<std::size_t>(image.Size());
    const auto take_back = [&] {
      image.Truncate(start);
      return false;
    };
    if (!(p != end && *p == ']')) {
      FieldParts parts;
      for (;;) {
        parts.Described = parts.HasHex = false;
        if ((p = ParseCompactField(p, end, texts, &parts)) == nullptr) return take_back();
        if (!AppendCompactField(texts, parts, image)) return take_back();
        if (p == end || *p != ',') break;
        ++p;
      }
    }
    if (!literal("]}")) return take_back();
    const std::size_t size = static_cast<std::size_t>(image.Size()) - start;
    if (start > kMaxU32 || size > kMaxU32 - start) return take_back();
    rec.Offset = static_cast<std::uint32_t>(start);
    rec.Size = static_cast<std::uint32_t>(size);
    table->recs.push_back(rec);
    reader_.Skip(static_cast<std::size_t>(p - window.data()));
    return true;
  }

  // Appends a field read in the compact form to the record being written at
  // the end of the image, as ReadField and EncodeObject would store it. False
  // for a field they would refuse (the image may then hold part of it).
  bool AppendCompactField(bool texts, const FieldParts& parts, MemoryImage& image) {
    const auto header = [&](std::size_t size) __attribute__((always_inline)) {
      std::uint8_t* out = image.Extend(kFieldHeaderSize + size);
      EncodeFixed32(out, static_cast<std::uint32_t>(parts.Id) + 1u);
      EncodeFixed32(out + 4, static_cast<std::uint32_t>(size));
      return out + kFieldHeaderSize;
    };
    // A text: its Windows-1251 bytes and a terminating NUL. Compact strings
    // hold no escapes, so no NUL of their own.
    const auto text = [&] {
      const std::string_view value = parts.Value;
      const bool padded =
          static_cast<std::size_t>(parts.End - (value.data() + value.size())) >= kConvertPadding;
      std::uint8_t* out = header(value.size() + 1 + (padded ? kConvertPadding : 0));
      const std::size_t size =
          padded ? ConvertUtf8ToCp1251Padded(value, out) : ConvertUtf8ToCp1251(value, out);
      if (size == kNotCp1251) return false;
      out[size] = 0;
      EncodeFixed32(out - 4, static_cast<std::uint32_t>(size + 1));
      image.Truncate(static_cast<std::size_t>(out - image.Data()) + size + 1);
      return true;
    };
    if (parts.HasHex && !texts && parts.Described && AppendCheckedHex(parts, image)) {
      return true;
    }
    if (parts.HasHex || !(texts || parts.Described)) {
      // Rare: other bytes given in hex, or a name that needs the general
      // checks.
      TData& field = scratch_field_;
      if (!(texts ? StoreTextField(parts, field) : StoreObjectField(parts, field)).ok()) {
        return false;
      }
      if (!field.Bytes.empty()) {
        std::memcpy(header(field.Bytes.size()), field.Bytes.data(), field.Bytes.size());
      } else {
        header(0);
      }
      return true;
    }
    if (texts) return text();
    switch (parts.Type) {  // the dictionary's, as the field is Described
      case kTextValue:
        return text();
      case kIntValue: {
        // As from_chars takes it, in the digits export writes: the last 8
        // of a long number at once.
        std::uint64_t number = 0;
        const std::string_view digits = parts.Value;
        if (digits.empty() || digits.size() > 10) return false;
        if (digits.size() < 8 && digits.data() - parts.Start >= 8) {
          // Most are short: the 8 bytes that end where they end, with the
          // field's own bytes before them read as zeros.
          std::uint64_t word;
          std::memcpy(&word, digits.data() + digits.size() - 8, 8);
          const std::uint64_t before = ~std::uint64_t{0} >> (8 * digits.size());
          const std::int64_t read =
              decimal::ReadEightDigitWord((word & ~before) | (0x3030303030303030ull & before));
          if (read < 0) return false;
          EncodeFixed32(header(4), static_cast<std::uint32_t>(read));
          return true;
        }
        const std::size_t head = digits.size() >= 8 ? digits.size() - 8 : digits.size();
        for (const char c : digits.substr(0, head)) {
          if (c < '0' || c > '9') return false;
          number = number * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (head != digits.size()) {
          const std::int64_t tail = decimal::ReadEightDigits(digits.data() + head);
          if (tail < 0) return false;
          number = number * 100000000 + static_cast<std::uint64_t>(tail);
        }
        if (number > kMaxU32) return false;
        EncodeFixed32(header(4), static_cast<std::uint32_t>(number));
        return true;
      }
      case kFloatValue: {
        const float number = ParseFloatValue(parts.Value);
        if ((number == 0 || std::fabs(number) == std::numeric_limits<float>::max()) &&
            !IsValidFloatText(parts.Value)) {
          return false;
        }
        EncodeFixed32(header(4), std::bit_cast<std::uint32_t>(number));
        return true;
      }
      default:
        return false;
    }
  }

  // The two kinds of object field that export gives in hex as well as in a
  // value text: a float whose text does not give its bits back, and bytes of
  // a type without a value form, whose text shows them. Appended when the
  // text is the one the bytes show; false, having appended nothing, when it
  // is not, and for any other kind, which StoreObjectField then checks.
  bool AppendCheckedHex(const FieldParts& parts, MemoryImage& image) {
    const std::size_t start = static_cast<std::size_t>(image.Size());
    if (AppendHexOf(parts, image)) return true;
    image.Truncate(start);
    return false;
  }

  bool AppendHexOf(const FieldParts& parts, MemoryImage& image) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    const std::string_view hex = parts.Hex;
    const std::string_view value = parts.Value;
    if (hex.size() % 2 != 0) return false;
    const std::size_t size = hex.size() / 2;
    const std::uint32_t type = fields_.Items[parts.Id].ValueType;
    const bool float_bits = type == kFloatValue && size == kNumberValueSize;
    const bool shown_bytes =
        type != kTextValue && type != kIntValue && type != kFloatValue && size <= kMaxHexBytes;
    if (!float_bits && !shown_bytes) return false;
    std::uint8_t* out = image.Extend(kFieldHeaderSize + size);
    EncodeFixed32(out, static_cast<std::uint32_t>(parts.Id) + 1u);
    EncodeFixed32(out + 4, static_cast<std::uint32_t>(size));
    std::uint8_t* const bytes = out + kFieldHeaderSize;
    if (!ParseHex(hex, std::span<std::uint8_t>(bytes, size))) return false;
    if (float_bits) {
      char text[kMaxFloatTextSize];
      const std::size_t length = WriteFloatValue(std::bit_cast<float>(DecodeFixed32(bytes)), text);
      return value == std::string_view(text, length);
    }
    // "<hex> 0A FF ...": the tag, then a space and two digits a byte.
    if (value.size() != kHexValueTag.size() + 3 * size || !value.starts_with(kHexValueTag)) {
      return false;
    }
    const char* shown = value.data() + kHexValueTag.size();
    for (std::size_t i = 0; i < size; ++i, shown += 3) {
      if (shown[0] != ' ' || shown[1] != kHexDigits[bytes[i] >> 4] ||
          shown[2] != kHexDigits[bytes[i] & 0xF]) {
        return false;
      }
    }
    return true;
  }

  // The fields of the record being read are the first used_ of object_;
  // the others wait with their buffers for the next record, so that reading
  // a field seldom allocates.
  TData& NextField() {
    if (used_ == object_.Fields.size()) object_.Fields.emplace_back();
    TData& field = object_.Fields[used_++];
    field.Bytes.clear();
    return field;
  }

  Status EncodeFields(MemoryImage& image, TRec* rec) {
    std::vector<TData>& fields = object_.Fields;
    spare_.assign(std::make_move_iterator(fields.begin() + static_cast<std::ptrdiff_t>(used_)),
                  std::make_move_iterator(fields.end()));
    fields.resize(used_);
    object_.Count = static_cast<std::int32_t>(used_);
    Status status = EncodeObject(object_, image, &rec->Offset, &rec->Size);
    fields.insert(fields.end(), std::make_move_iterator(spare_.begin()),
                  std::make_move_iterator(spare_.end()));
    spare_.clear();
    return status;
  }

  Status SetName(const std::string& name, const std::vector<std::uint8_t>& bytes, bool has_bytes,
                 TRec* rec) {
    if (has_bytes) {
      std::memcpy(rec->Name.data(), bytes.data(), kNameSize);
      if (NameText(rec->Name) != name) {
        return Fail("\"name\" is not the name that \"name_bytes\" hold");
      }
      return Status::Ok();
    }
    if (name.size() > kNameSize) {
      return Fail("the name is " + std::to_string(name.size()) +
                  " bytes long in Windows-1251; a name holds at most 32");
    }
    if (name.find('\0') != std::string::npos) return Fail("a name cannot hold U+0000");
    rec->Name.fill(0);
    std::memcpy(rec->Name.data(), name.data(), name.size());
    return Status::Ok();
  }

  // Object fields: [ID, NAME, TYPE, VALUE] or [ID, NAME, TYPE, VALUE, HEX];
  // text record fields: [ID, TEXT] or [ID, TEXT, HEX].
  Status ReadField(bool texts, TData& field) {
    FieldParts parts;
    if (!ReadCompactField(texts, &parts)) DBE_RETURN_IF_ERROR(ReadAnyField(texts, &parts));
    return texts ? StoreTextField(parts, field) : StoreObjectField(parts, field);
  }

  // The form export writes, [3,"Урон",1,"42"], taken straight from the
  // buffer: no white space, no escapes, no null, no number but a whole one.
  // False, having read nothing, for any other form, which ReadAnyField then
  // reads (and reports on, if it is wrong).
  bool ReadCompactField(bool texts, FieldParts* parts) {
    constexpr std::size_t kWindow = 4096;
    const std::string_view window = reader_.Peek(kWindow);
    const char* p = ParseCompactField(window.data(), window.data() + window.size(), texts, parts);
    if (p == nullptr) return false;
    reader_.Skip(static_cast<std::size_t>(p - window.data()));
    return true;
  }

  // The compact form of a field from p on (before end); where it ends, or
  // nullptr for any other text.
  const char* ParseCompactField(const char* p, const char* const end, bool texts,
                                FieldParts* parts) const {
    if (p == end || *p != '[') return nullptr;
    parts->Start = p++;
    parts->End = end;
    if ((p = ParseCompactNumber(p, end, &parts->Id)) == nullptr) return nullptr;
    if (!texts) {
      const std::string_view described =
          parts->Id < described_.size() ? std::string_view(described_[parts->Id]) : "";
      if (!described.empty() && static_cast<std::size_t>(end - p) > described.size() &&
          SameBytes(p, described.data(), described.size())) {
        p += described.size() - 1;
        parts->Described = true;
        parts->Name = names_[parts->Id];
        parts->Type = types_[parts->Id];
      } else {
        if (p == end || *p++ != ',') return nullptr;
        if ((p = ParseCompactString(p, end, &parts->Name)) == nullptr) return nullptr;
        if (p == end || *p++ != ',') return nullptr;
        if ((p = ParseCompactNumber(p, end, &parts->Type)) == nullptr) return nullptr;
      }
      parts->HasName = parts->HasType = true;
    }
    if (p == end || *p++ != ',') return nullptr;
    if ((p = ParseCompactString(p, end, &parts->Value)) == nullptr) return nullptr;
    parts->HasValue = true;
    if (p != end && *p == ',') {
      if ((p = ParseCompactString(p + 1, end, &parts->Hex)) == nullptr) return nullptr;
      parts->HasHex = true;
    }
    if (p == end || *p != ']') return nullptr;
    return p + 1;
  }

  // memcmp(a, b, n) == 0 for the short runs compared on every field, without
  // the call: 16 or 8 bytes at a time, the last ones overlapping.
  static bool SameBytes(const char* a, const char* b, std::size_t n) {
#if defined(__SSE2__)
    if (n >= 16) {
      const auto same = [&](std::size_t i) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) == 0xFFFF;
      };
      bool all = same(n - 16);
      for (std::size_t i = 0; i + 16 < n; i += 16) all = all && same(i);
      return all;
    }
#endif
    if (n < 8) return std::memcmp(a, b, n) == 0;
    const auto word = [](const char* p) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      return w;
    };
    std::uint64_t differ = word(a + n - 8) ^ word(b + n - 8);
    for (std::size_t i = 0; i + 8 < n; i += 8) differ |= word(a + i) ^ word(b + i);
    return differ == 0;
  }

  // A whole number up to kMaxU32 as the general reader takes it (no leading
  // zero), or nullptr.
  static const char* ParseCompactNumber(const char* p, const char* const end,
                                        std::uint64_t* value) {
    // Most are Ids of one or two digits.
    if (end - p >= 3) {
      const unsigned first = static_cast<unsigned char>(p[0]) - unsigned{'0'};
      const unsigned second = static_cast<unsigned char>(p[1]) - unsigned{'0'};
      if (first <= 9 && second > 9) {
        *value = first;
        return p + 1;
      }
      if (first - 1 < 9 && second <= 9 && static_cast<unsigned char>(p[2]) - unsigned{'0'} > 9) {
        *value = first * 10 + second;
        return p + 2;
      }
    }
    const char* const start = p;
    // One digit more than kMaxU32 has, to tell a longer number.
    const char* const last = end - p > 11 ? p + 11 : end;
    std::uint64_t v = 0;
    for (unsigned digit; p != last && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9;
         ++p) {
      v = v * 10 + digit;
    }
    if (p == start || (*start == '0' && p - start > 1) || v > kMaxU32) return nullptr;
    *value = v;
    return p;
  }

  // A string without escapes, from its opening quote; nullptr for any other.
  static const char* ParseCompactString(const char* p, const char* const end,
                                        std::string_view* value) {
    if (p == end || *p != '"') return nullptr;
    const char* const start = ++p;
    p = FindStringStop(p, end);
    if (p == end || *p != '"') return nullptr;
    *value = std::string_view(start, static_cast<std::size_t>(p - start));
    return p + 1;
  }

  Status ReadAnyField(bool texts, FieldParts* parts) {
    *parts = FieldParts();
    DBE_RETURN_IF_ERROR(
        reader_.Expect('[', texts ? "a field [ID, TEXT]" : "a field [ID, NAME, TYPE, VALUE]"));
    DBE_RETURN_IF_ERROR(reader_.ReadWholeNumber(kMaxU32, &parts->Id));
    if (!texts) {
      DBE_RETURN_IF_ERROR(reader_.Expect(',', "\",\""));
      parts->HasName = !reader_.ConsumeNull();
      if (parts->HasName) DBE_RETURN_IF_ERROR(reader_.ReadString(&name_));
      parts->Name = name_;
      DBE_RETURN_IF_ERROR(reader_.Expect(',', "\",\""));
      parts->HasType = !reader_.ConsumeNull();
      if (parts->HasType) DBE_RETURN_IF_ERROR(reader_.ReadWholeNumber(kMaxU32, &parts->Type));
    }
    DBE_RETURN_IF_ERROR(reader_.Expect(',', "\",\""));
    parts->HasValue = !reader_.ConsumeNull();
    if (parts->HasValue) DBE_RETURN_IF_ERROR(reader_.ReadString(&value_));
    parts->Value = value_;
    if (reader_.Consume(',')) {
      DBE_RETURN_IF_ERROR(reader_.ReadString(&hex_));
      parts->Hex = hex_;
      parts->HasHex = true;
      return reader_.Expect(']', "\"]\"");
    }
    return reader_.Expect(']', "\",\" or \"]\"");
  }

  Status StoreObjectField(const FieldParts& parts, TData& field) {
    field.Id = static_cast<std::uint32_t>(parts.Id);
    const TFieldDesc* desc = FindFieldDesc(fields_, field.Id);
    if (!parts.Described) {
      if (desc == nullptr ? parts.HasName : (!parts.HasName || parts.Name != names_[parts.Id])) {
        return FieldFail("its name is not the dictionary's: " + DescribeOwnField(parts.Id));
      }
      if (desc == nullptr ? parts.HasType : (!parts.HasType || parts.Type != desc->ValueType)) {
        return FieldFail("its type is not the dictionary's: " + DescribeOwnField(parts.Id));
      }
    }
    if (parts.HasHex) {
      DBE_RETURN_IF_ERROR(StoreHex(parts.Hex, field));
      if (parts.HasValue && !SameText(FieldValueText(field, fields_), parts.Value)) {
        return FieldFail(
            "the value is not the one its bytes show; give either the value or "
            "the bytes");
      }
      return Status::Ok();
    }
    if (!parts.HasValue) return FieldFail("it has neither a value nor bytes");
    return StoreValue(desc, parts.Value, field);
  }

  Status StoreTextField(const FieldParts& parts, TData& field) {
    field.Id = static_cast<std::uint32_t>(parts.Id);
    if (parts.HasHex) {
      DBE_RETURN_IF_ERROR(StoreHex(parts.Hex, field));
      if (parts.HasValue) {
        const auto* begin = reinterpret_cast<const char*>(field.Bytes.data());
        const void* nul = field.Bytes.empty() ? nullptr : std::memchr(begin, 0, field.Bytes.size());
        const std::string_view shown(
            begin, nul == nullptr
                       ? field.Bytes.size()
                       : static_cast<std::size_t>(static_cast<const char*>(nul) - begin));
        if (!SameText(shown, parts.Value)) {
          return FieldFail(
              "the text is not the one its bytes hold; give either the text or "
              "the bytes");
        }
      }
      return Status::Ok();
    }
    if (!parts.HasValue) return FieldFail("it has neither a text nor bytes");
    return StoreText(parts.Value, field);
  }

  Status StoreHex(std::string_view hex, TData& field) {
    if (!ParseHex(hex, &field.Bytes)) {
      return FieldFail("its bytes must be hexadecimal digits, two a byte");
    }
    if (field.Bytes.size() > kMaxU32) return FieldFail("it is longer than 4 GiB");
    field.Size = static_cast<std::uint32_t>(field.Bytes.size());
    return Status::Ok();
  }

  Status StoreText(std::string_view value, TData& field) {
    field.Bytes.clear();
    Status status = AppendUtf8AsCp1251(value, &field.Bytes);
    if (!status.ok()) return FieldFail("the value: " + status.message());
    if (!field.Bytes.empty() && std::memchr(field.Bytes.data(), 0, field.Bytes.size()) != nullptr) {
      return FieldFail("a text value cannot hold U+0000; give its bytes in hex");
    }
    field.Bytes.push_back(0);
    field.Size = static_cast<std::uint32_t>(field.Bytes.size());
    return Status::Ok();
  }

  Status StoreNumber(std::uint32_t bits, TData& field) {
    field.Bytes.resize(4);
    EncodeFixed32(field.Bytes.data(), bits);
    field.Size = 4;
    return Status::Ok();
  }

  // A value without bytes, stored by its field's type.
  Status StoreValue(const TFieldDesc* desc, std::string_view value, TData& field) {
    if (desc == nullptr)
      return FieldFail("the dictionary has no such field, so it needs its bytes");
    switch (desc->ValueType) {
      case kTextValue:
        return StoreText(value, field);
      case kIntValue: {
        std::uint32_t number = 0;
        const char* end = value.data() + value.size();
        const auto [ptr, ec] = std::from_chars(value.data(), end, number);
        if (value.empty() || ec != std::errc() || ptr != end) {
          return FieldFail(Quoted(value) +
                           " is not an integer from 0 to 4294967295 in decimal digits");
        }
        return StoreNumber(number, field);
      }
      case kFloatValue: {
        const float number = ParseFloatValue(value);
        // 0 and the largest float also stand for texts that are no number.
        if ((number == 0 || std::fabs(number) == std::numeric_limits<float>::max()) &&
            !IsValidFloatText(value)) {
          return FieldFail(Quoted(value) + " is not a number a float can hold");
        }
        return StoreNumber(std::bit_cast<std::uint32_t>(number), field);
      }
      default:
        return FieldFail("its type " + std::to_string(desc->ValueType) +
                         " has no value form, so it needs its bytes");
    }
  }

  Status ToCp1251(std::string_view utf8, const char* what, std::string* out) {
    Status status = Utf8ToCp1251(utf8, out);
    if (!status.ok()) return Fail(std::string(what) + ": " + status.message());
    return Status::Ok();
  }

  // The record being read, for messages: "objects[12]".
  std::string Where() const {
    return std::string(list_) + "[" +
           (record_ == kSomeRecord ? std::string("...") : std::to_string(record_)) + "]";
  }
  Status Fail(const std::string& message) { return reader_.ErrorHere(Where() + ": " + message); }
  Status FieldFail(const std::string& message) {
    return Fail("field " + std::to_string(field_) + ": " + message);
  }

  JsonReader& reader_;
  const TGXFieldList& fields_;
  StartAhead start_ahead_;              // none, or not yet called
  RunsAhead* ahead_ = nullptr;          // none, or runs not yet taken over
  RunAhead* texts_from_ = nullptr;      // the last run, taken, but not its texts
  JsonReader::Place texts_at_;          // where that run starts
  std::vector<std::uint32_t> types_;    // the dictionary's value types
  std::vector<std::string> names_;      // the dictionary's names in UTF-8
  std::vector<std::string> described_;  // ,"NAME",TYPE, of each Id, or ""
  std::string scratch_;
  std::string name_;
  std::string value_;
  std::string hex_;
  // The record being read: its list and number, kSomeRecord for one whose
  // number is not known (in a run read ahead).
  static constexpr std::size_t kSomeRecord = static_cast<std::size_t>(-1);
  std::string_view list_ = "objects";
  std::size_t record_ = kSomeRecord;
  std::size_t field_ = 0;
  TGXObject object_;
  std::size_t used_ = 0;
  std::vector<TData> spare_;
  TData scratch_field_;
};

// Where export puts the arrays, each at the start of a line: only a guess for
// sharing out the work, as anything may stand in a file.
struct Layout {
  std::uint64_t texts = 0;  // where the texts' array is, or the end
  // Record lines of the objects from which runs may be read ahead, in order,
  // such that all threads have about as much to read (the last run also
  // reads the texts); none when the file is too small to be worth it.
  std::vector<std::uint64_t> runs;
};

// The last line of the text that starts with `head`, or npos.
std::size_t FindLastLine(std::string_view text, std::string_view head) {
  std::size_t end = text.size();
  while (const void* found = memrchr(text.data(), '\n', end)) {
    const std::size_t line =
        static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    if (text.substr(line + 1).starts_with(head)) return line;
    end = line;
  }
  return std::string_view::npos;
}

// Whether the bytes hold a NUL, which no JSON text may hold anywhere (a file
// cut short or never written to its end holds nothing else).
bool HoldsNonJsonByte(std::string_view bytes) {
  return std::memchr(bytes.data(), 0, bytes.size()) != nullptr;
}

// A file that cannot be JSON gets no guesses: reading on through it for them
// would only put off the error that the reader meets at the bad byte.
Layout GuessLayout(const JsonInput& input) {
  constexpr std::size_t kWindow = 1 << 20;
  const std::uint64_t size = input.size();
  Layout layout;
  layout.texts = size;
  std::string scratch;
  std::string_view window;
  // The texts come last: looked for from the end, over the later half.
  constexpr std::string_view kTexts = "\"texts\":[";
  for (std::uint64_t end = size; end > size / 2;) {
    const std::uint64_t begin = end > kWindow ? end - kWindow : 0;
    // Windows overlap, so that a line start at the end of one is whole.
    if (!input
             .Window(begin, static_cast<std::size_t>(end - begin) + kTexts.size(), &scratch,
                     &window)
             .ok() ||
        HoldsNonJsonByte(window)) {
      return layout;
    }
    if (const std::size_t line = FindLastLine(window, kTexts); line != std::string_view::npos) {
      layout.texts = begin + line;
      break;
    }
    end = begin;
  }
  // Runs of a few megabytes at least, and not too many: with each thread
  // taking the next one, a thread that is done waits for one run at most.
  constexpr std::uint64_t kWorthIt = 4 << 20;
  constexpr std::uint64_t kLeastRun = 2 << 20;
  constexpr std::uint64_t kMostRuns = 32;
  if (size < kWorthIt || !input.Window(0, kWindow, &scratch, &window).ok() ||
      HoldsNonJsonByte(window)) {
    return layout;
  }
  const std::size_t found = window.find("\n\"objects\":[");
  if (found == std::string_view::npos) return layout;
  const std::uint64_t objects = found;
  const std::uint64_t texts = layout.texts;
  // The first thread reads the first part, from the start of the file.
  const std::uint64_t parts = std::clamp<std::uint64_t>((size - objects) / kLeastRun, 2, kMostRuns);
  constexpr std::size_t kLineWindow = 64 << 10;
  for (std::uint64_t k = 1; k < parts; ++k) {
    const std::uint64_t guess = objects + (size - objects) / parts * k;
    if (guess >= texts) break;
    if (!input.Window(guess, kLineWindow, &scratch, &window).ok() || HoldsNonJsonByte(window)) {
      break;
    }
    const std::size_t line = window.find(",\n{\"record\":");
    if (line == std::string_view::npos) continue;
    const std::uint64_t at = guess + line + 1;
    if (at >= texts) break;
    if (layout.runs.empty() || at > layout.runs.back()) layout.runs.push_back(at);
  }
  return layout;
}

// A reader of the input from an offset on, with the file it reads.
struct Reading {
  std::unique_ptr<SequentialFile> file;
  std::optional<JsonReader> reader;
  // Where the reader's buffer goes back when it is done.
  std::vector<char>* buffer = nullptr;

  Reading() = default;
  explicit Reading(std::vector<char>* spare) : buffer(spare) {}
  ~Reading() {
    if (buffer != nullptr && reader) *buffer = reader->TakeBuffer();
  }
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;
};

}  // namespace

JsonInput::JsonInput(std::string_view text) : text_(text), size_(text.size()) {}

JsonInput::~JsonInput() = default;

Status JsonInput::OpenFile(FileSystem& fs, const std::string& name,
                           std::unique_ptr<JsonInput>* input) {
  std::unique_ptr<SequentialFile> file;
  DBE_RETURN_IF_ERROR(fs.NewSequentialFile(name, &file));
  std::uint64_t size = 0;
  DBE_RETURN_IF_ERROR(fs.GetFileSize(name, &size));
  input->reset(new JsonInput(std::string_view()));
  (*input)->fs_ = &fs;
  (*input)->name_ = name;
  (*input)->size_ = size;
  (*input)->first_ = std::move(file);
  return Status::Ok();
}

Status JsonInput::Open(std::uint64_t offset, std::unique_ptr<SequentialFile>* file) const {
  DBE_RETURN_IF_ERROR(fs_->NewSequentialFile(name_, file));
  return (*file)->Skip(offset);
}

Status JsonInput::Window(std::uint64_t offset, std::size_t n, std::string* scratch,
                         std::string_view* bytes) const {
  if (fs_ == nullptr) {
    *bytes = offset < text_.size() ? text_.substr(static_cast<std::size_t>(offset), n) : "";
    return Status::Ok();
  }
  std::unique_ptr<SequentialFile> file;
  DBE_RETURN_IF_ERROR(Open(offset, &file));
  scratch->resize(n);
  std::size_t done = 0;
  while (done < n) {
    std::size_t got = 0;
    DBE_RETURN_IF_ERROR(
        file->Read(n - done, reinterpret_cast<std::uint8_t*>(scratch->data() + done), &got));
    if (got == 0) break;
    done += got;
  }
  *bytes = std::string_view(scratch->data(), done);
  return Status::Ok();
}

Status ReadJsonImport(JsonInput& input, DataBase& db) {
  const auto open_at = [&input](std::uint64_t offset, Reading* reading) -> Status {
    if (input.fs_ == nullptr) {
      reading->reader.emplace(offset < input.text_.size()
                                  ? input.text_.substr(static_cast<std::size_t>(offset))
                                  : std::string_view());
      return Status::Ok();
    }
    if (offset == 0 && input.first_ != nullptr) {
      reading->file = std::move(input.first_);
    } else {
      DBE_RETURN_IF_ERROR(input.Open(offset, &reading->file));
    }
    std::vector<char> buffer;
    if (reading->buffer != nullptr) buffer = std::move(*reading->buffer);
    reading->reader.emplace(*reading->file, std::move(buffer));
    return Status::Ok();
  };

  RecordTable objects, texts;
  const std::uint64_t size = input.size();
  std::optional<RunsAhead> ahead;
  const auto start_ahead = [&]() -> RunsAhead* {
    const Layout layout = GuessLayout(input);
    if (texts.recs.empty()) texts.ReserveFor(static_cast<std::size_t>(size - layout.texts));
    if (layout.runs.empty() || std::thread::hardware_concurrency() <= 1) return nullptr;
    std::vector<RunAhead> runs(layout.runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
      runs[k].at = layout.runs[k];
      runs[k].until = k + 1 < runs.size() ? layout.runs[k + 1] - layout.runs[k] : 0;
    }
    const auto read = [&open_at, size, texts_at = layout.texts, &fields = db.FieldList](
                          RunAhead& run, const std::atomic<bool>& stop, RecordTable& table,
                          std::vector<char>& buffer) {
      Reading reading(&buffer);
      run.status = open_at(run.at, &reading);
      if (!run.status.ok()) return;
      JsonImporter importer(*reading.reader, fields);
      run.status = importer.ReadObjectRun(stop, run.until, &table, &run.end);
      if (!run.status.ok() || run.until != 0) return;
      run.texts.ReserveFor(static_cast<std::size_t>(size - texts_at));
      run.texts_status = importer.ReadTextRun(stop, &run.texts, &run.texts_start, &run.texts_end);
    };
    ahead.emplace(std::move(runs), static_cast<std::size_t>(size - layout.runs.front()), read);
    if (!ahead->Start()) {
      ahead.reset();  // the first thread reads everything
      return nullptr;
    }
    return &*ahead;
  };
  objects.ReserveFor(static_cast<std::size_t>(std::min<std::uint64_t>(size, SIZE_MAX)));
  Reading reading;
  DBE_RETURN_IF_ERROR(open_at(0, &reading));
  JsonImporter importer(*reading.reader, db.FieldList, start_ahead);
  DBE_RETURN_IF_ERROR(importer.Read(&objects, &texts));
  ahead.reset();
  const auto count = [](const RecordTable& t) { return static_cast<std::uint32_t>(t.recs.size()); };
  db.RecCount = count(objects);
  db.QuestCount = count(texts);
  db.DatImage = std::move(objects.image);
  db.QuestImage = std::move(texts.image);
  db.Recs = std::move(objects.recs);
  db.QuestRecs = std::move(texts.recs);
  db.ViewIndex.resize(db.RecCount);
  for (std::uint32_t i = 0; i < db.RecCount; ++i) db.ViewIndex[i] = i;
  db.TextLink.assign(db.RecCount, kNoRecord);
  return Status::Ok();
}

Status ReadJsonImport(std::string_view json, DataBase& db) {
  JsonInput input(json);
  return ReadJsonImport(input, db);
}

}  // namespace dbe
