#include "tool/diff_command.h"

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

#include "catalogue/game_texts.h"
#include "catalogue/name_key.h"
#include "catalogue/value_forms.h"
#include "db/load_database.h"
#include "platform/cp1251.h"
#include "platform/posix_file_system.h"
#include "platform/printable_text.h"
#include "rollback/archive_stream.h"
#include "rollback/rollback_archive.h"
#include "tool/database_access.h"
#include "tool/field_values.h"
#include "tool/window_texts.h"

namespace dbe {
namespace {

constexpr std::uint64_t kMaxDictionarySize = std::uint64_t{1} << 30;

// A folder under the system's temporary folder, removed with its content.
class ScratchFolder {
 public:
  Status Create() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "dbtool-diff-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
      return Status::Error("cannot create a temporary folder to read the archive into");
    }
    path_ = pattern;
    return Status::Ok();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The other data base and what it stands on.
struct OtherDataBase {
  ScratchFolder scratch;
  std::unique_ptr<PosixFileSystem> fs;
  std::unique_ptr<DataBase> db;
};

// The four files of the archive into the scratch folder, and the folder's
// dictionary beside them.
Status ExtractArchive(ToolContext& ctx, const std::string& archive, OtherDataBase* other) {
  DBE_RETURN_IF_ERROR(other->scratch.Create());
  other->fs = std::make_unique<PosixFileSystem>(other->scratch.path());
  std::unique_ptr<SequentialFile> file;
  DBE_RETURN_IF_ERROR(ctx.fs.NewSequentialFile(archive, &file));
  std::unique_ptr<ArchiveReader> reader;
  DBE_RETURN_IF_ERROR(ArchiveReader::Open(*file, &reader));
  for (const std::string& name : DataBaseFileNames()) {
    DBE_RETURN_IF_ERROR(ArchiveExtractFile(*other->fs, name, name, *reader));
  }
  DBE_RETURN_IF_ERROR(reader->Finish());
  std::string dictionary;
  DBE_RETURN_IF_ERROR(ChooseDictionaryFile(ctx.fs, "", &dictionary));
  MemoryImage bytes;
  DBE_RETURN_IF_ERROR(ctx.fs.ReadWholeFile(dictionary, kMaxDictionarySize, &bytes));
  return WriteFileDurably(*other->fs, "db.tab", bytes.Bytes());
}

// The file system of the other data base: the folder, or the scratch folder
// the archive was read into.
Status PrepareOther(ToolContext& ctx, const std::string& name, OtherDataBase* other) {
  if (ctx.fs.FolderExists(name)) {
    other->fs = std::make_unique<PosixFileSystem>(PosixFileSystem(ctx.folder).Resolve(name));
    // A busy other folder is waited for as this one is.
    other->fs->set_lock_wait(ctx.fs.lock_wait());
    return Status::Ok();
  }
  if (ctx.fs.FileExists(name)) {
    Status status = ExtractArchive(ctx, name, other);
    if (!status.ok()) {
      return Status::Error(name + " cannot be read as a rollback archive: " + status.message());
    }
    return Status::Ok();
  }
  return Status::Error(name + " is neither a data-base folder nor a rollback archive");
}

// Orders names by their key words; -1, 0 or 1.
int CompareNames(const NameKey& a, const NameKey& b) {
  for (std::size_t k = 0; k < a.Words.size(); ++k) {
    if (a.Words[k] != b.Words[k]) return a.Words[k] < b.Words[k] ? -1 : 1;
  }
  return 0;
}

// Record numbers ordered by name, and by record number within a name.
using NameOrder = std::vector<std::pair<NameKey, std::uint32_t>>;

NameOrder ByName(const DataBase& db) {
  NameOrder names(db.RecCount());
  for (std::uint32_t i = 0; i < db.RecCount(); ++i) names[i] = {KeyOfName(db.Recs[i].Name), i};
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    const int order = CompareNames(a.first, b.first);
    return order != 0 ? order < 0 : a.second < b.second;
  });
  return names;
}

std::span<const std::uint8_t> RecordBytes(const DataBase& db, const TRecs& recs, std::uint32_t i,
                                          bool texts) {
  const MemoryImage& image = texts ? *db.QuestImage : *db.DatImage;
  return image.Bytes().subspan(recs[i].Offset, recs[i].Size);
}

bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// UTF-8 on one line.
void AppendPrintable(std::string_view cp1251, std::string* out) {
  AppendPrintableCp1251(cp1251, out);
}

// Bytes as the window shows a value it has no form for: "<hex> 0A 0B".
std::string SpacedHex(std::span<const std::uint8_t> bytes) {
  std::string text = "<hex>";
  for (const std::uint8_t b : bytes) {
    text += ' ';
    AppendHex(std::span(&b, 1), &text);
  }
  return text;
}

struct GameTextsShown {
  bool Present = false;
  GameTexts Texts;
  Status Decoded;
};

class Differ {
 public:
  // The names of each in ByName's order.
  Differ(DataBase& after, const NameOrder& after_names, DataBase& before,
         const NameOrder& before_names, std::ostream& out)
      : after_(after),
        before_(before),
        after_names_(after_names),
        before_names_(before_names),
        out_(out) {}

  bool Run() {
    const NameOrder& after_names = after_names_;
    const NameOrder& before_names = before_names_;
    std::vector<std::uint32_t> match(after_.RecCount(), kNoRecord);
    std::vector<bool> matched_before(before_.RecCount(), false);
    // Runs of one name on both sides pair up in record order.
    std::size_t a = 0, b = 0;
    while (a < after_names.size() && b < before_names.size()) {
      const int order = CompareNames(after_names[a].first, before_names[b].first);
      if (order < 0) {
        ++a;
      } else if (order > 0) {
        ++b;
      } else {
        match[after_names[a].second] = before_names[b].second;
        matched_before[before_names[b].second] = true;
        ++a, ++b;
      }
    }
    for (std::uint32_t i = 0; i < after_.RecCount(); ++i) {
      if (match[i] == kNoRecord) {
        Header("added", after_, i);
      } else if (!Same(i, match[i])) {
        Header("changed", after_, i);
        if (match[i] != i) text_ += "\t(record " + std::to_string(match[i]) + " there)";
        text_ += '\n';
        Details(i, match[i]);
        continue;
      } else {
        continue;
      }
      text_ += '\n';
      Flush(false);
    }
    for (std::uint32_t j = 0; j < before_.RecCount(); ++j) {
      if (matched_before[j]) continue;
      Header("removed", before_, j);
      text_ += '\n';
      Flush(false);
    }
    Flush(true);
    return differences_;
  }

 private:
  void Header(const char* what, const DataBase& db, std::uint32_t i) {
    differences_ = true;
    text_ += what;
    text_ += '\t' + std::to_string(i) + '\t' + std::to_string(db.Recs[i].Kind) + '\t';
    AppendPrintable(NameText(db.Recs[i].Name), &text_);
  }

  void Flush(bool force) {
    if (force || text_.size() >= (1 << 16)) {
      out_ << text_;
      text_.clear();
    }
  }

  bool Same(std::uint32_t i, std::uint32_t j) const {
    const TRec& a = after_.Recs[i];
    const TRec& b = before_.Recs[j];
    if (a.Kind != b.Kind || a.Name != b.Name) return false;
    if (!SameBytes(RecordBytes(after_, after_.Recs, i, false),
                   RecordBytes(before_, before_.Recs, j, false))) {
      return false;
    }
    const std::uint32_t la = after_.TextLink[i], lb = before_.TextLink[j];
    if (la == kNoRecord || lb == kNoRecord) return la == lb;
    return SameBytes(RecordBytes(after_, after_.QuestRecs, la, true),
                     RecordBytes(before_, before_.QuestRecs, lb, true));
  }

  void Line(const std::string& text) { text_ += "\t" + text + "\n"; }

  void Details(std::uint32_t i, std::uint32_t j) {
    const TRec& a = after_.Recs[i];
    const TRec& b = before_.Recs[j];
    if (a.Kind != b.Kind) {
      Line("category: " + std::to_string(b.Kind) + " -> " + std::to_string(a.Kind));
    }
    if (a.Name != b.Name) Line("name bytes: " + SpacedHex(b.Name) + " -> " + SpacedHex(a.Name));
    FieldDetails(i, j);
    TextDetails(i, j);
    Flush(false);
  }

  void FieldDetails(std::uint32_t i, std::uint32_t j) {
    if (SameBytes(RecordBytes(after_, after_.Recs, i, false),
                  RecordBytes(before_, before_.Recs, j, false))) {
      return;
    }
    const TRec& a = after_.Recs[i];
    const TRec& b = before_.Recs[j];
    Status sa = DecodeWholeRecord(object_after_, *after_.DatImage, a);
    Status sb = DecodeWholeRecord(object_before_, *before_.DatImage, b);
    if (!sb.ok()) Line("the record cannot be decoded there: " + sb.message());
    if (!sa.ok()) Line("the record cannot be decoded here: " + sa.message());
    if (!sa.ok() || !sb.ok()) return;

    // (Id, occurrence) -> field of the other side.
    std::unordered_map<std::uint64_t, std::size_t> before_fields;
    std::unordered_map<std::uint32_t, std::uint32_t> seen;
    for (std::size_t k = 0; k < object_before_.Fields.size(); ++k) {
      const std::uint32_t id = object_before_.Fields[k].Id;
      before_fields[(std::uint64_t{id} << 32) | seen[id]++] = k;
    }
    seen.clear();
    std::vector<bool> used(object_before_.Fields.size(), false);
    bool any = false;
    for (const TData& field : object_after_.Fields) {
      const auto it = before_fields.find((std::uint64_t{field.Id} << 32) | seen[field.Id]++);
      if (it == before_fields.end()) {
        Line("+ " + Printable(FieldLine(field, after_.FieldList)));
        any = true;
        continue;
      }
      used[it->second] = true;
      const TData& old = object_before_.Fields[it->second];
      if (old.Bytes == field.Bytes) continue;
      any = true;
      std::string before_text = FieldValueText(old, before_.FieldList);
      std::string after_text = FieldValueText(field, after_.FieldList);
      std::string line = Printable(FieldName(field, after_.FieldList)) + ": ";
      if (before_text == after_text) {
        line += SpacedHex(old.Bytes) + " -> " + SpacedHex(field.Bytes);
      } else {
        line += Printable(before_text) + " -> " + Printable(after_text);
      }
      Line(line);
    }
    for (std::size_t k = 0; k < object_before_.Fields.size(); ++k) {
      if (used[k]) continue;
      Line("- " + Printable(FieldLine(object_before_.Fields[k], before_.FieldList)));
      any = true;
    }
    if (!any) Line("the same fields, in another order or layout");
  }

  static std::string Printable(std::string_view cp1251) {
    std::string text;
    AppendPrintable(cp1251, &text);
    return text;
  }

  GameTextsShown TextsOf(DataBase& db, std::uint32_t i, TGXObject* text) {
    GameTextsShown shown;
    const std::uint32_t link = db.TextLink[i];
    if (link == kNoRecord) return shown;
    shown.Present = true;
    const TRec& rec = db.QuestRecs[link];
    shown.Decoded = DecodeWholeRecord(*text, *db.QuestImage, rec);
    if (shown.Decoded.ok()) shown.Texts = ReadGameTexts(*text);
    return shown;
  }

  void TextDetails(std::uint32_t i, std::uint32_t j) {
    const GameTextsShown after = TextsOf(after_, i, &object_after_);
    const GameTextsShown before = TextsOf(before_, j, &object_before_);
    if (!after.Present && !before.Present) return;
    const auto shown = [](const GameTextsShown& s, bool name) -> std::string {
      if (!s.Present) return std::string(name ? kNoGameNameText : kNoGameDescriptionText);
      return Printable(name ? s.Texts.Name : s.Texts.Description);
    };
    if (!after.Decoded.ok() || !before.Decoded.ok()) {
      if (!before.Decoded.ok()) {
        Line("the text record cannot be decoded there: " + before.Decoded.message());
      }
      if (!after.Decoded.ok()) {
        Line("the text record cannot be decoded here: " + after.Decoded.message());
      }
      return;
    }
    bool any = false;
    for (const bool name : {true, false}) {
      const std::string a = shown(after, name), b = shown(before, name);
      if (a == b && after.Present == before.Present) continue;
      Line(std::string(name ? "game name: " : "game description: ") + b + " -> " + a);
      any = true;
    }
    if (!any && after.Present && before.Present &&
        !SameBytes(RecordBytes(after_, after_.QuestRecs, after_.TextLink[i], true),
                   RecordBytes(before_, before_.QuestRecs, before_.TextLink[j], true))) {
      Line("the text record differs in other fields than the game name and description");
    }
  }

  DataBase& after_;
  DataBase& before_;
  const NameOrder& after_names_;
  const NameOrder& before_names_;
  std::ostream& out_;
  std::string text_;
  bool differences_ = false;
  TGXObject object_after_;
  TGXObject object_before_;
};

}  // namespace

int DiffCommand(ToolContext& ctx, const DiffOptions& options) {
  OtherDataBase other;
  Status status = PrepareOther(ctx, options.Other, &other);
  if (!status.ok()) return ReportError(ctx, status);
  // The two loads, and the ordering of their names, share nothing (the
  // other one has a file system of its own), so they run beside each other.
  other.db = std::make_unique<DataBase>(*other.fs);
  Status other_status;
  NameOrder other_names;
  std::thread other_load([&] {
    try {
      other_status =
          OpenDataBase(*other.db, TextLinks::kBuild).Within(options.Other);
      if (other_status.ok()) other_names = ByName(*other.db);
    } catch (const std::bad_alloc&) {
      other_status = Status::Error("there is not enough memory for this command");
    }
  });
  DataBase db(ctx.fs);
  NameOrder names;
  try {
    status = OpenDataBase(db, TextLinks::kBuild);
    if (status.ok()) names = ByName(db);
  } catch (const std::bad_alloc&) {
    other_load.join();
    throw;
  }
  other_load.join();
  if (!status.ok()) return ReportError(ctx, status);
  if (!other_status.ok()) return ReportError(ctx, other_status);
  return Differ(db, names, *other.db, other_names, ctx.out).Run() ? kExitFindings : kExitOk;
}

}  // namespace dbe
