/*
 * Stores a patch as JSON text, one object to a line, and reads it back: a head line with format
 * and version, one line for each change, and an end line with the number of changes. WritePatch
 * runs a PatchWriter that appends to the sink's buffer, and ReadPatch runs a PatchReader that
 * parses line by line and adds to the caller's Patch. Both turn field ids into names and back
 * through FieldNames, so its two directions must stay inverse to each other. Text is Windows-1251
 * in memory and UTF-8 in the file; bytes that text cannot carry go beside it as hex. A member
 * added to the writer must also be made known to ReadChange, which refuses members it does not
 * know.
 */
#include "tool/patch_file.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>

#include "catalogue/game_texts.h"
#include "catalogue/value_check.h"
#include "catalogue/value_forms.h"
#include "platform/cp1251.h"
#include "platform/hex.h"
#include "platform/message_catalogue.h"
#include "tool/json_reader.h"
#include "tool/json_text.h"

namespace dbe {
namespace {

// These two stand in for ids in text records. The writer and the reader share them, so changing
// one makes patches already written unreadable where they use it.
constexpr std::string_view kGameNameField = "game name";
constexpr std::string_view kGameDescriptionField = "game description";

// Id 12 becomes "#12", without leading zeros, which is the one spelling ParseId takes back.
std::string IdName(std::uint32_t id) { return "#" + std::to_string(id); }

// Field names both ways: an object field by its dictionary name where that
// name is its alone, otherwise by "#Id"; a text record's field by what it is.
class FieldNames {
 public:
  // Two passes are needed, because whether a name is unique is known only after all are counted.
  // If fields 3 and 7 share a name, its count is 2, it gets no entry in ids_, and the two are
  // written as "#3" and "#7". A field's id is its index in Items.
  explicit FieldNames(const TGXFieldList& fields) {
    for (std::uint32_t id = 0; id < fields.Items.size(); ++id) {
      names_.emplace_back(NameText(fields.Items[id].Name));
      ++uses_[names_.back()];
    }
    for (std::uint32_t id = 0; id < names_.size(); ++id) {
      if (uses_[names_[id]] == 1) ids_[names_[id]] = id;
    }
  }

  // UTF-8.
  std::string Name(std::uint32_t id, bool text) const {
    // Text records do not use the dictionary: apart from the two named fields, an id is written as
    // a number even if an object field has the same id.
    if (text) {
      if (id == kGameNameId) return std::string(kGameNameField);
      if (id == kGameDescriptionId) return std::string(kGameDescriptionField);
      return IdName(id);
    }
    // The range check comes first, since an id may lie outside the dictionary and names_ is
    // indexed by it. A dictionary name that itself reads like "#5" is not used, because the reader
    // could take it for field 5.
    if (id < names_.size() && uses_.at(names_[id]) == 1 && !LooksLikeId(names_[id])) {
      return Cp1251ToUtf8(names_[id]);
    }
    return IdName(id);
  }

  // The inverse of Name. It also takes "#Id" for a field that has a unique name, and does not
  // check that such an id is in the dictionary. When it returns false, *id may have been changed,
  // so callers must not use it.
  bool Id(std::string_view utf8, bool text, std::uint32_t* id) const {
    if (text) {
      if (utf8 == kGameNameField) return *id = kGameNameId, true;
      if (utf8 == kGameDescriptionField) return *id = kGameDescriptionId, true;
      return ParseId(utf8, id);
    }
    // The keys of ids_ are in Windows-1251, as in the dictionary, so the name from the file is
    // converted before the lookup.
    const auto it = ids_.find(Utf8ToCp1251Text(utf8));
    // The same exclusion as in Name: a dictionary name shaped like an id loses to the id it
    // spells.
    if (it != ids_.end() && !LooksLikeId(it->first)) return *id = it->second, true;
    return ParseId(utf8, id);
  }

 private:
  static bool LooksLikeId(std::string_view name) {
    std::uint32_t ignored;
    return ParseId(name, &ignored);
  }
  // Takes '#' and a decimal number that fits 32 bits, with nothing after it. "#0" and "#12" pass;
  // "#", "#012", "#12a" and "#4294967296" do not. Refusing leading zeros leaves one spelling for
  // each id.
  static bool ParseId(std::string_view text, std::uint32_t* id) {
    if (text.size() < 2 || text[0] != '#') return false;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data() + 1, end, *id);
    return error == std::errc() && ptr == end && (text[1] != '0' || text.size() == 2);
  }
  static std::string Utf8ToCp1251Text(std::string_view utf8) {
    std::string cp1251;
    if (!Utf8ToCp1251(utf8, &cp1251).ok()) return std::string();
    return cp1251;
  }

  // Windows-1251 names at the index of their field id; uses_ counts how often each occurs, and
  // ids_ holds only those that occur once.
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint32_t> uses_;
  std::unordered_map<std::string, std::uint32_t> ids_;
};

// --- Writing -----------------------------------------------------------------

class PatchWriter {
 public:
  // out_ is the sink's own buffer, not a copy, so what is appended here is what Flush hands on.
  // The sink must outlive the writer; the field list is needed only during construction, as
  // FieldNames copies the names.
  PatchWriter(const TGXFieldList& fields, OutputSink& sink)
      : names_(fields), sink_(sink), out_(sink.buffer()) {}

  // Flush(true) empties the buffer but does not finish the sink. The caller still has to call
  // Finish, without which a plain output file never gets its name.
  Status Write(const Patch& patch) {
    out_ += "{\"format\":\"";
    out_ += kPatchFormatName;
    out_ += "\",\"version\":" + std::to_string(kPatchFormatVersion) + "}\n";
    for (const PatchChange& change : patch.Changes) {
      WriteChange(change);
      // Flushing between changes keeps the buffer from growing to the size of the whole patch;
      // below the sink's threshold the call does nothing. A write error stops the patch here.
      DBE_RETURN_IF_ERROR(sink_.Flush(false));
    }
    // The count lets the reader tell a complete patch from one cut off at a line boundary, where
    // each remaining line is still valid JSON.
    out_ += "{\"end\":true,\"changes\":" + std::to_string(patch.Changes.size()) + "}\n";
    return sink_.Flush(true);
  }

 private:
  // The kind is the value of the first member, as in {"object":"added"; what follows therefore
  // starts with its own comma. Optional members are left out when unset, and the reader tells them
  // by their presence.
  void WriteChange(const PatchChange& c) {
    out_ += c.Text ? "{\"text\":" : "{\"object\":";
    out_ += c.What == PatchChange::Kind::kAdded     ? "\"added\""
            : c.What == PatchChange::Kind::kRemoved ? "\"removed\""
                                                    : "\"changed\"";
    Name("name", c.Name);
    out_ += ",\"place\":" + std::to_string(c.Place);
    out_ += ",\"category\":" + std::to_string(c.Category);
    if (c.NewName) Name("new_name", *c.NewName);
    if (c.NewCategory) out_ += ",\"new_category\":" + std::to_string(*c.NewCategory);
    if (c.Record) out_ += ",\"record\":" + std::to_string(*c.Record);
    // Written only for a removal and only when it differs from 1, so a reader that finds no such
    // member keeps the value PatchChange starts with.
    if (c.What == PatchChange::Kind::kRemoved && c.Namesakes != 1) {
      out_ += ",\"namesakes\":" + std::to_string(c.Namesakes);
    }
    if (c.What != PatchChange::Kind::kChanged) {
      // An added or removed record has its content directly in the change's object; only a changed
      // one needs the nested "before" and "after".
      Content(c.Content, c.Text);
    } else if (c.WholeBefore) {
      // WholeBefore and WholeAfter must be set together: only the first is tested, and the second
      // is dereferenced on the strength of it. Each content is the first member of its own object,
      // hence no leading comma.
      out_ += ",\"before\":{";
      Content(*c.WholeBefore, c.Text, /*first=*/true);
      out_ += "},\"after\":{";
      Content(*c.WholeAfter, c.Text, /*first=*/true);
      // With neither whole contents nor lines, a change can still carry a new name or category; no
      // "lines" member is written then, and the reader accepts that.
      out_ += '}';
    } else if (!c.Lines.empty()) {
      out_ += ",\"lines\":[";
      bool first = true;
      for (const PatchLine& line : c.Lines) {
        if (!first) out_ += ',';
        first = false;
        Line(line, c.Text);
      }
      out_ += ']';
    }
    out_ += "}\n";
  }

  void Name(const char* key, const std::array<std::uint8_t, kNameSize>& name) {
    const std::string_view text = NameText(name);
    out_ += ",\"";
    out_ += key;
    out_ += "\":";
    Text(text);
    // The name is a fixed-size array, and bytes may be left over behind its text. The first one
    // that is not zero causes the whole array to be written once as hex under key + "_bytes", so
    // that reading restores it byte for byte; a tail of zeros needs nothing.
    for (std::size_t k = text.size(); k < kNameSize; ++k) {
      if (name[k] == 0) continue;
      out_ += ",\"";
      out_ += key;
      out_ += "_bytes\":";
      AppendHexString(name, out_);
      break;
    }
  }

  // For Windows-1251 text only. Names from FieldNames are UTF-8 already and go to AppendJsonString
  // directly, or they would be converted twice.
  void Text(std::string_view cp1251) { AppendJsonString(Cp1251ToUtf8(cp1251), out_); }

  // The kind of line is not written. The reader derives it from which of "before" and "after" are
  // there, so a line must have the values its What calls for. "at" is written for added lines
  // alone.
  void Line(const PatchLine& line, bool text) {
    out_ += "{\"line\":";
    AppendJsonString(names_.Name(line.Id, text), out_);
    out_ += ",\"place\":" + std::to_string(line.Place);
    if (line.What == FieldLineChange::Kind::kAdded) out_ += ",\"at\":" + std::to_string(line.At);
    if (line.Before) Value("before", *line.Before);
    if (line.After) Value("after", *line.After);
    out_ += '}';
  }

  void Value(const char* key, const PatchValue& value) {
    out_ += ",\"";
    out_ += key;
    out_ += "\":";
    Text(value.Text);
    // The text is written even when the bytes are, since the reader demands it in both cases.
    if (value.Bytes) {
      out_ += ",\"";
      out_ += key;
      out_ += "_bytes\":";
      AppendHexString(*value.Bytes, out_);
    }
  }

  // Writes either the raw bytes or the fields, never both; bytes win when set. A field is [name,
  // text], or [name, text, hex] when its value carries bytes. `first` drops the comma for content
  // that opens an object.
  void Content(const PatchContent& content, bool text, bool first = false) {
    if (!first) out_ += ',';
    if (content.Bytes) {
      out_ += "\"bytes\":";
      AppendHexString(*content.Bytes, out_);
      return;
    }
    out_ += "\"fields\":[";
    for (std::size_t k = 0; k < content.Fields.size(); ++k) {
      const PatchField& field = content.Fields[k];
      if (k != 0) out_ += ',';
      out_ += '[';
      AppendJsonString(names_.Name(field.Id, text), out_);
      out_ += ',';
      Text(field.Value.Text);
      if (field.Value.Bytes) {
        out_ += ',';
        AppendHexString(*field.Value.Bytes, out_);
      }
      out_ += ']';
    }
    out_ += ']';
  }

  FieldNames names_;
  OutputSink& sink_;
  std::string& out_;
};

// --- Reading -----------------------------------------------------------------

namespace dom = simdjson::dom;

class PatchReader {
 public:
  // `fields` is kept by reference for CheckValue and must outlive the reader, as must the file.
  PatchReader(SequentialFile& file, const TGXFieldList& fields)
      : lines_(file), fields_(fields), names_(fields) {}

  // Changes are appended, and the count in the end line is compared with the size of the whole
  // list, so the patch must come in without changes. On an error it holds those read up to that
  // point.
  Status Read(Patch* patch) {
    std::string_view line;
    bool got = false;
    DBE_RETURN_IF_ERROR(NextLine(&line, &got));
    if (!got) return Status::Damaged(Message(CoreMessage::kPatchFileEmpty));
    DBE_RETURN_IF_ERROR(ReadHead(line));
    bool ended = false;
    while (true) {
      DBE_RETURN_IF_ERROR(NextLine(&line, &got));
      if (!got) break;
      // Blank lines never get here, as NextLine skips them, so they may follow the end line;
      // anything else may not.
      if (ended) return Bad(Message(CoreMessage::kPatchFileAfterEnd));
      dom::object object;
      DBE_RETURN_IF_ERROR(Parse(line, &object));
      // The mere presence of "end" makes this the end line, so {"end":false} is refused here and
      // not read as a change.
      if (object["end"].error() == simdjson::SUCCESS) {
        std::uint64_t count = 0;
        bool end = false;
        if (object["end"].get(end) != simdjson::SUCCESS || !end ||
            object["changes"].get(count) != simdjson::SUCCESS) {
          return Bad(
              Message(CoreMessage::kPatchFileEndLine, {{"shape", "{\"end\":true,\"changes\":N}"}}));
        }
        // With three changes read, "changes":4 is refused: a line was lost somewhere before the
        // end.
        if (count != patch->Changes.size()) {
          return Bad(Message(CoreMessage::kPatchFileCountWrong,
                             {{"count", patch->Changes.size()}, {"number", count}}));
        }
        ended = true;
        // The loop goes on after the end line in order to find out whether anything follows it.
        continue;
      }
      PatchChange change;
      DBE_RETURN_IF_ERROR(ReadChange(object, &change));
      patch->Changes.push_back(std::move(change));
    }
    // The file ran out without an end line, so its last changes may be missing, even though each
    // line read so far was sound.
    if (!ended) {
      return Status::Damaged(
          Message(CoreMessage::kPatchFileCutShort, {{"line", lines_.line_number()}}));
    }
    return Status::Ok();
  }

 private:
  Status NextLine(std::string_view* line, bool* got) {
    // Dropping a final '\r' lets a file with Windows line ends through. Lines that are empty or
    // hold only spaces and tabs are skipped, but still count in the line numbers of messages if
    // the line reader counts them.
    do {
      DBE_RETURN_IF_ERROR(lines_.Next(line, got));
      if (*got && !line->empty() && line->back() == '\r') line->remove_suffix(1);
    } while (*got && line->find_first_not_of(" \t") == std::string_view::npos);
    return Status::Ok();
  }

  Status Parse(std::string_view line, dom::object* object) {
    dom::element element;
    // The `false` tells simdjson not to copy the line, so its padding (SIMDJSON_PADDING bytes)
    // must be readable behind the line in the buffer of lines_. Removing a '\r' only shortens the
    // line and does not affect this.
    if (parser_.parse(line.data(), line.size(), false).get(element) != simdjson::SUCCESS) {
      Message what;
      // simdjson does not say where the error is, so the line is searched again for the exact
      // place. If no bad byte is found, the message about not being one value is given instead.
      const std::size_t bad = JsonLineReader::FindBadByte(line, &what);
      if (bad != 0) return lines_.ErrorAt(bad, std::move(what));
      return Bad(Message(CoreMessage::kJsonNotOneValue));
    }
    if (element.get(*object) != simdjson::SUCCESS) {
      return Bad(Message(CoreMessage::kJsonNotAnObject));
    }
    return Status::Ok();
  }

  Status ReadHead(std::string_view line) {
    dom::object head;
    Status status = Parse(line, &head);
    std::string_view format;
    std::uint64_t version = 0;
    // A line that is not JSON at all gets the same answer as a foreign format: the user most
    // likely named the wrong file, and a syntax error would not tell them that.
    if (!status.ok() || head["format"].get(format) != simdjson::SUCCESS ||
        format != kPatchFormatName) {
      return Status::Damaged(
          Message(CoreMessage::kPatchFileForeign,
                  {{"shape", "{\"format\":\"" + std::string(kPatchFormatName) + "\",...}"}}));
    }
    // The version must match exactly; an older one is refused just like a newer one.
    if (head["version"].get(version) != simdjson::SUCCESS || version != kPatchFormatVersion) {
      return Bad(Message(CoreMessage::kPatchFileVersion, {{"number", kPatchFormatVersion}}));
    }
    return Status::Ok();
  }

  // Reports at position 1 of the line read last, so it must be called before NextLine moves on.
  Status Bad(Message message) const { return lines_.ErrorAt(1, std::move(message)); }
  // A member of the line that is missing or not of its kind: `what` with
  // the member's name as {key}.
  Status Bad(MessageTemplate what, std::string_view key) const {
    return Bad(Message(what, {{"key", key}}));
  }
  Status Bad(MessageTemplate what, std::string_view key, std::string_view other_key) const {
    return Bad(Message(what, {{"key", key}, {"other_key", other_key}}));
  }

  // Reads the members common to all kinds first, then the content by kind. The views taken from
  // the object point into parser_, so whatever goes into the change is copied.
  Status ReadChange(dom::object object, PatchChange* change) {
    std::string_view what;
    if (object["object"].get(what) == simdjson::SUCCESS) {
      change->Text = false;
    } else if (object["text"].get(what) == simdjson::SUCCESS) {
      change->Text = true;
    } else {
      return Bad(CoreMessage::kPatchFileNoChangeKind, "object", "text");
    }
    if (what == "changed") {
      change->What = PatchChange::Kind::kChanged;
    } else if (what == "added") {
      change->What = PatchChange::Kind::kAdded;
    } else if (what == "removed") {
      change->What = PatchChange::Kind::kRemoved;
    } else {
      return Bad(Message(
          CoreMessage::kPatchFileChangeKind,
          {{"changed", "changed"}, {"added", "added"}, {"removed", "removed"}, {"value", what}}));
    }
    static constexpr std::string_view kKnown[] = {
        "object",   "text",           "name",         "name_bytes", "place", "category",
        "new_name", "new_name_bytes", "new_category", "record",     "lines", "before",
        "after",    "fields",         "bytes",        "namesakes"};
    // An unknown member is an error, so that a misspelt optional one, say "new_categry", does not
    // silently drop part of the change. Only the members of the change itself are checked, not
    // those of nested objects.
    for (const auto [key, value] : object) {
      if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown)) {
        return Bad(CoreMessage::kPatchFileUnknownMember, key);
      }
    }
    DBE_RETURN_IF_ERROR(ReadName(object, "name", &change->Name, true));
    std::uint64_t number = 0;
    if (object["place"].get(number) != simdjson::SUCCESS)
      return Bad(CoreMessage::kPatchFileMissing, "place");
    change->Place = number;
    DBE_RETURN_IF_ERROR(ReadU32(object, "category", true, &change->Category));
    if (object["new_name"].error() == simdjson::SUCCESS) {
      // The optional is filled before reading so that ReadName has an array to write into. Once
      // the member is there, it must be valid.
      change->NewName.emplace();
      DBE_RETURN_IF_ERROR(ReadName(object, "new_name", &*change->NewName, true));
    }
    std::uint32_t value = 0;
    if (object["new_category"].error() == simdjson::SUCCESS) {
      DBE_RETURN_IF_ERROR(ReadU32(object, "new_category", true, &value));
      change->NewCategory = value;
    }
    if (object["record"].error() == simdjson::SUCCESS) {
      DBE_RETURN_IF_ERROR(ReadU32(object, "record", true, &value));
      change->Record = value;
    }
    if (object["namesakes"].error() == simdjson::SUCCESS) {
      DBE_RETURN_IF_ERROR(ReadU32(object, "namesakes", true, &change->Namesakes));
    }
    if (change->What != PatchChange::Kind::kChanged) {
      // "record" has been read above, so its absence is known by now. Only an addition must have
      // it.
      if (change->What == PatchChange::Kind::kAdded && !change->Record) {
        return Bad(CoreMessage::kPatchFileAddedRecord, "record");
      }
      return ReadContent(object, change->Text, &change->Content);
    }
    // "before" at this level means whole contents, and then "after" must be an object too; "lines"
    // is not looked at.
    if (object["before"].error() == simdjson::SUCCESS) {
      dom::object before, after;
      if (object["before"].get(before) != simdjson::SUCCESS ||
          object["after"].get(after) != simdjson::SUCCESS) {
        return Bad(CoreMessage::kPatchFileWholeContent, "before", "after");
      }
      change->WholeBefore.emplace();
      change->WholeAfter.emplace();
      DBE_RETURN_IF_ERROR(ReadContent(before, change->Text, &*change->WholeBefore));
      return ReadContent(after, change->Text, &*change->WholeAfter);
    }
    dom::array lines;
    // No "lines" is valid, as for a change of name or category alone. A member that is there but
    // not an array is an error, which is why the two cases are told apart.
    if (object["lines"].error() == simdjson::NO_SUCH_FIELD) return Status::Ok();
    if (object["lines"].get(lines) != simdjson::SUCCESS)
      return Bad(CoreMessage::kPatchFileNotArray, "lines");
    for (const dom::element element : lines) {
      dom::object line;
      if (element.get(line) != simdjson::SUCCESS)
        return Bad(Message(CoreMessage::kPatchFileLineNotObject));
      PatchLine patch_line;
      DBE_RETURN_IF_ERROR(ReadLine(line, change->Text, &patch_line));
      change->Lines.push_back(std::move(patch_line));
    }
    return Status::Ok();
  }

  Status ReadLine(dom::object line, bool text, PatchLine* out) {
    std::string_view field;
    std::uint64_t number = 0;
    if (line["line"].get(field) != simdjson::SUCCESS)
      return Bad(Message(CoreMessage::kPatchFileLineNoField));
    // The field is resolved before the values are read, because CheckValue needs its id to know
    // which form the value must have.
    if (!names_.Id(field, text, &out->Id)) {
      return Bad(Message(CoreMessage::kPatchFileNoSuchField, {{"name", field}}));
    }
    if (line["place"].get(number) != simdjson::SUCCESS)
      return Bad(CoreMessage::kPatchFileLineNoMember, "place");
    out->Place = number;
    const bool before = line["before"].error() == simdjson::SUCCESS;
    const bool after = line["after"].error() == simdjson::SUCCESS;
    if (!before && !after) return Bad(CoreMessage::kPatchFileLineNoValue, "before", "after");
    if (before) {
      out->Before.emplace();
      DBE_RETURN_IF_ERROR(ReadValue(line, "before", &*out->Before));
      DBE_RETURN_IF_ERROR(CheckValue(out->Id, text, *out->Before));
    }
    if (after) {
      out->After.emplace();
      DBE_RETURN_IF_ERROR(ReadValue(line, "after", &*out->After));
      DBE_RETURN_IF_ERROR(CheckValue(out->Id, text, *out->After));
    }
    // Both values make a changed line, "before" alone a removed one, "after" alone an added one;
    // neither was refused above.
    out->What = before && after ? FieldLineChange::Kind::kChanged
                : before        ? FieldLineChange::Kind::kRemoved
                                : FieldLineChange::Kind::kAdded;
    if (out->What == FieldLineChange::Kind::kAdded) {
      if (line["at"].get(number) != simdjson::SUCCESS)
        return Bad(CoreMessage::kPatchFileAddedLine, "at");
      out->At = number;
    }
    return Status::Ok();
  }

  // Reads the text under `key` and, if there, the bytes under key + "_bytes"; "before" thus goes
  // with "before_bytes".
  Status ReadValue(dom::object object, const std::string& key, PatchValue* value) {
    std::string_view text;
    if (object[key].get(text) != simdjson::SUCCESS) return Bad(CoreMessage::kPatchFileNotText, key);
    DBE_RETURN_IF_ERROR(Cp1251Of(text, &value->Text));
    if (object[key + "_bytes"].error() == simdjson::SUCCESS) {
      value->Bytes.emplace();
      DBE_RETURN_IF_ERROR(ReadHex(object[key + "_bytes"], &*value->Bytes));
    }
    return Status::Ok();
  }

  // Serves a change itself as well as its "before" and "after" objects. If "bytes" is there,
  // "fields" is not looked at. Fields keep the order of the file, and repeated ones are all kept.
  Status ReadContent(dom::object object, bool text, PatchContent* content) {
    if (object["bytes"].error() == simdjson::SUCCESS) {
      content->Bytes.emplace();
      return ReadHex(object["bytes"], &*content->Bytes);
    }
    dom::array fields;
    if (object["fields"].get(fields) != simdjson::SUCCESS) {
      return Bad(Message(CoreMessage::kPatchFileContent,
                         {{"shape", "\"fields\": [...]"}, {"other_shape", "\"bytes\": HEX"}}));
    }
    for (const dom::element element : fields) {
      dom::array field;
      std::string_view name, value;
      // The size is checked before at(0) and at(1), and a field must have two or three elements;
      // the optional third is the hex of the value.
      if (element.get(field) != simdjson::SUCCESS || field.size() < 2 || field.size() > 3 ||
          field.at(0).get(name) != simdjson::SUCCESS ||
          field.at(1).get(value) != simdjson::SUCCESS) {
        return Bad(Message(CoreMessage::kPatchFileField,
                           {{"shape", "[FIELD, VALUE]"}, {"other_shape", "[FIELD, VALUE, HEX]"}}));
      }
      PatchField out;
      if (!names_.Id(name, text, &out.Id)) {
        return Bad(Message(CoreMessage::kPatchFileNoSuchField, {{"name", name}}));
      }
      DBE_RETURN_IF_ERROR(Cp1251Of(value, &out.Value.Text));
      if (field.size() == 3) {
        out.Value.Bytes.emplace();
        DBE_RETURN_IF_ERROR(ReadHex(field.at(2), &*out.Value.Bytes));
      }
      DBE_RETURN_IF_ERROR(CheckValue(out.Id, text, out.Value));
      content->Fields.push_back(std::move(out));
    }
    return Status::Ok();
  }

  // Takes the lookup's result unopened, so that a missing member, one that is not a string and bad
  // hex all end in the same message.
  Status ReadHex(simdjson::simdjson_result<dom::element> element,
                 std::vector<std::uint8_t>* bytes) {
    std::string_view hex;
    if (element.get(hex) != simdjson::SUCCESS || !ParseHex(hex, bytes)) {
      return Bad(Message(CoreMessage::kPatchFileNotHex));
    }
    return Status::Ok();
  }

  // Reading as 64 bits lets a number that is too large be seen: 4294967296 is refused, where a
  // plain cast would make it 0. A negative number or a fraction already fails in get.
  Status ReadU32(dom::object object, const char* key, bool required, std::uint32_t* value) {
    std::uint64_t number = 0;
    const simdjson::error_code error = object[key].get(number);
    if (error == simdjson::NO_SUCH_FIELD && !required) return Status::Ok();
    if (error != simdjson::SUCCESS || number > 0xFFFFFFFFu) {
      return Bad(Message(CoreMessage::kPatchFileNotNumber,
                         {{"key", key}, {"number", std::uint32_t{0xFFFFFFFFu}}}));
    }
    *value = static_cast<std::uint32_t>(number);
    return Status::Ok();
  }

  Status ReadName(dom::object object, const std::string& key,
                  std::array<std::uint8_t, kNameSize>* name, bool required) {
    std::string_view utf8;
    if (object[key].get(utf8) != simdjson::SUCCESS) {
      if (!required) return Status::Ok();
      return Bad(CoreMessage::kPatchFileNotText, key);
    }
    std::string cp1251;
    DBE_RETURN_IF_ERROR(Cp1251Of(utf8, &cp1251));
    // The size is measured after conversion, since a Cyrillic letter takes one byte in
    // Windows-1251 and two in UTF-8. A zero byte inside would end the name early when it is read
    // back from the array.
    if (cp1251.empty() || cp1251.size() > kNameSize || cp1251.find('\0') != std::string::npos) {
      return Bad(Message(CoreMessage::kPatchFileNameSize, {{"key", key}, {"size", kNameSize}}));
    }
    // Clears the tail first, so that a name without "_bytes" is padded with zeros.
    name->fill(0);
    std::memcpy(name->data(), cp1251.data(), cp1251.size());
    if (object[key + "_bytes"].error() == simdjson::SUCCESS) {
      std::vector<std::uint8_t> bytes;
      DBE_RETURN_IF_ERROR(ReadHex(object[key + "_bytes"], &bytes));
      // The bytes must be a full array that agrees with the text: for "AB" they start with 41 42
      // 00, and what follows the zero is free. Only a name that fills the array has no zero after
      // it.
      const bool fits = bytes.size() == kNameSize &&
                        std::memcmp(bytes.data(), cp1251.data(), cp1251.size()) == 0 &&
                        (cp1251.size() == kNameSize || bytes[cp1251.size()] == 0);
      if (!fits) {
        return Bad(Message(CoreMessage::kPatchFileNameBytes,
                           {{"key", key + "_bytes"}, {"size", kNameSize}}));
      }
      std::memcpy(name->data(), bytes.data(), kNameSize);
    }
    return Status::Ok();
  }

  // Text with a character that Windows-1251 lacks is refused, with the converter's message placed
  // on the current line.
  Status Cp1251Of(std::string_view utf8, std::string* cp1251) {
    const Status status = Utf8ToCp1251(utf8, cp1251);
    if (!status.ok()) return Bad(status.what());
    return Status::Ok();
  }

  // A value for an object's field is one the window stores: a number for a
  // number field, and bytes for a field it shows as bytes.
  Status CheckValue(std::uint32_t id, bool text, const PatchValue& value) const {
    // Text records have no dictionary types to check against, and a value with its own bytes does
    // not depend on its text being convertible.
    if (text || value.Bytes) return Status::Ok();
    const std::string field = names_.Name(id, false);
    // For a field shown as bytes the text alone is not enough to restore the value, so the patch
    // must give the hex.
    if (FormOfField(id, kNumberValueSize, fields_) == ValueForm::kBytes) {
      return Bad(Message(CoreMessage::kPatchFileNeedsBytes, {{"field", field}}));
    }
    const TFieldDesc* desc = FindFieldDesc(fields_, id);
    // `exact` is demanded so that a value is not quietly altered on its way into the field's type.
    if (!CheckValueText(desc->ValueType, value.Text).exact) {
      return Bad(Message(CoreMessage::kPatchFileNotNumberValue,
                         {{"value", Cp1251ToUtf8(value.Text)}, {"field", field}}));
    }
    return Status::Ok();
  }

  JsonLineReader lines_;
  const TGXFieldList& fields_;
  FieldNames names_;
  // One parser serves the whole file. Each parse invalidates the elements and string views of the
  // line before, so none may be kept across lines.
  dom::parser parser_;
};

}  // namespace

Status WritePatch(const Patch& patch, const TGXFieldList& fields, OutputSink& sink) {
  return PatchWriter(fields, sink).Write(patch);
}

// Checks the patch's form and its values against the dictionary only; whether the changes fit a
// given data base is not examined here.
Status ReadPatch(SequentialFile& file, const TGXFieldList& fields, Patch* patch) {
  return PatchReader(file, fields).Read(patch);
}

}  // namespace dbe
