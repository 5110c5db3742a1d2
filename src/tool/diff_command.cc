/*
 * Compares another data base, taken as the state before, with this folder's, taken as the state
 * after, and prints the differences or writes them as a patch. The other side is a folder or a
 * rollback archive, which is first unpacked into a temporary folder so that both load the same
 * way. The loads run in parallel, and the comparison starts once both have succeeded. The printer
 * goes through this side's objects in index order, then the removed objects, then text records
 * those lines do not cover. In its messages "here" is this folder and "there" the other.
 */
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

#include "catalogue/database_diff.h"
#include "catalogue/field_diff.h"
#include "catalogue/game_texts.h"
#include "catalogue/make_patch.h"
#include "catalogue/value_forms.h"
#include "db/load_database.h"
#include "platform/cp1251.h"
#include "platform/posix_file_system.h"
#include "platform/printable_text.h"
#include "rollback/archive_stream.h"
#include "rollback/rollback_archive.h"
#include "tool/database_access.h"
#include "tool/field_values.h"
#include "tool/output_guard.h"
#include "tool/output_sink.h"
#include "tool/patch_file.h"
#include "tool/window_texts.h"

namespace dbe {
namespace {

// The largest dictionary that is read for an archive: 1073741824 bytes, or 1 GiB.
constexpr std::uint64_t kMaxDictionarySize = std::uint64_t{1} << 30;

// A folder under the system's temporary folder, removed with its content.
class ScratchFolder {
 public:
  Status Create() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "dbtool-diff-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so pattern must be a writable buffer
    // and holds the real path afterwards. path_ is set only after success, which leaves the
    // destructor nothing to remove when this fails.
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
      return Status::Error(
          Message::Plain("cannot create a temporary folder to read the archive into"));
    }
    path_ = pattern;
    return Status::Ok();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload is used because a destructor must not throw; a folder that cannot be
    // removed is left behind without a message.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The other data base and what it stands on.
struct OtherDataBase {
  // The order of these members matters. They are destroyed from the last to the first, so the data
  // base goes before the file system it was built on, and the scratch folder is removed after
  // both.
  ScratchFolder scratch;
  std::unique_ptr<PosixFileSystem> fs;
  std::unique_ptr<DataBase> db;
};

// The four files of the archive into the scratch folder, and the folder's
// dictionary beside them.
Status ExtractArchive(ToolContext& ctx, const std::string& archive, OtherDataBase* other) {
  // Each step returns at the first error. Files already unpacked then stay in the scratch folder
  // until the OtherDataBase that owns it is destroyed.
  DBE_RETURN_IF_ERROR(other->scratch.Create());
  other->fs = std::make_unique<PosixFileSystem>(other->scratch.path());
  std::unique_ptr<SequentialFile> file;
  DBE_RETURN_IF_ERROR(ctx.fs.NewSequentialFile(archive, &file));
  std::unique_ptr<ArchiveReader> reader;
  DBE_RETURN_IF_ERROR(ArchiveReader::Open(*file, &reader));
  for (const std::string& name : DataBaseFileNames()) {
    DBE_RETURN_IF_ERROR(ArchiveExtractFile(*other->fs, name, name, *reader));
  }
  // Called after the last file has been taken out; if it fails, the archive is refused although
  // its files are already unpacked.
  DBE_RETURN_IF_ERROR(reader->Finish());
  std::string dictionary;
  DBE_RETURN_IF_ERROR(ChooseDictionaryFile(ctx.fs, "", &dictionary));
  MemoryImage bytes;
  DBE_RETURN_IF_ERROR(ctx.fs.ReadWholeFile(dictionary, kMaxDictionarySize, &bytes));
  // The dictionary is stored as db.tab whatever the chosen file was called in the folder. The
  // unpacked data base is thus read with this folder's dictionary.
  return WriteFileDurably(*other->fs, "db.tab", bytes.Bytes());
}

// The file system of the other data base: the folder, or the scratch folder
// the archive was read into.
Status PrepareOther(ToolContext& ctx, const std::string& name, OtherDataBase* other) {
  if (ctx.fs.FolderExists(name)) {
    // The name is resolved against the data-base folder the command works on, so a relative name
    // does not depend on the process's current folder.
    other->fs = std::make_unique<PosixFileSystem>(PosixFileSystem(ctx.folder).Resolve(name));
    // A busy other folder is waited for as this one is.
    other->fs->set_lock_wait(ctx.fs.lock_wait());
    return Status::Ok();
  }
  if (ctx.fs.FileExists(name)) {
    Status status = ExtractArchive(ctx, name, other);
    if (!status.ok()) {
      return Status::Error(
          Message::Plain(name + " cannot be read as a rollback archive: " + status.message()));
    }
    return Status::Ok();
  }
  return Status::Error(
      Message::Plain(name + " is neither a data-base folder nor a rollback archive"));
}

bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  // The sizes are equal by the time a.empty() is tested, so both spans are empty then and memcmp
  // is not given their pointers, which may be null.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// UTF-8 on one line.
void AppendPrintable(std::string_view cp1251, std::string* out) {
  AppendPrintableCp1251(cp1251, out);
}

std::string Printable(std::string_view cp1251) {
  std::string text;
  AppendPrintable(cp1251, &text);
  return text;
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

// The name of a text record's field: its game texts by what they are, others
// by their Id.
std::string TextFieldName(std::uint32_t id) {
  if (id == kGameNameId) return "game name";
  if (id == kGameDescriptionId) return "game description";
  return "#" + std::to_string(id);
}

struct GameTextsShown {
  bool Present = false;
  GameTexts Texts;
  // Stays at its default when the object has no text record; TextDetails counts on that default
  // being ok, so that a missing record is not shown as a failed decode.
  Status Decoded;
};

// Writes the differences one record a line, as the header of diff_command.h
// shows them.
class DiffPrinter {
 public:
  // Takes the after side first, while CompareDataBases and CompareFields take the before side
  // first; swapping them would turn added into removed. Both data bases are held by reference and
  // must outlive the printer.
  DiffPrinter(DataBase& after, DataBase& before, std::ostream& out)
      : after_(after), before_(before), out_(out) {}

  bool Run() {
    const DataBaseDiff diff = CompareDataBases(before_, after_);
    const TableDifferences& objects = diff.Objects;
    // Looks up an object's difference by its after index. The pointers lead into diff, which lives
    // until Run returns.
    std::vector<const RecordDifference*> of_after(after_.RecCount(), nullptr);
    for (const RecordDifference& d : objects.Records) {
      if (!d.Removed()) of_after[d.After] = &d;
    }
    texts_ = &diff.Texts;
    // Must be filled before the loop over the objects, because SameTexts reads it for text records
    // that are paired with each other.
    text_bytes_changed_.assign(after_.QuestCount(), false);
    for (const RecordDifference& d : diff.Texts.Records) {
      if (!d.Removed() && !d.Added() && d.BytesChanged) text_bytes_changed_[d.After] = true;
    }
    for (std::uint32_t i = 0; i < after_.RecCount(); ++i) {
      const std::uint32_t j = objects.BeforeOf[i];
      // An object without a difference of its own is still shown when its game texts differ. The
      // test for kNoRecord comes first because SameTexts uses j as an index.
      if (of_after[i] == nullptr && (j == kNoRecord || SameTexts(i, j))) continue;
      // For an object that differs in its texts alone, a difference with just the pair of indexes
      // is made up. No change flag is set in it, so it ends in the "changed" branch and Details
      // prints the text lines.
      const RecordDifference d = of_after[i] != nullptr ? *of_after[i] : RecordDifference{j, i};
      // Tested before the other cases, since they read the before record, which an added object
      // does not have.
      if (d.Added()) {
        Header("added", after_.Recs, i);
        // Renamed alone is not enough here: where the name bytes differ but the names read the
        // same, the object is shown as "changed" and Details prints the bytes.
        text_ += '\n';
      } else if (d.Renamed && NameText(after_.Recs[i].Name) != NameText(before_.Recs[j].Name)) {
        Header("renamed", after_.Recs, i);
        text_ += "\t(was ";
        AppendPrintable(NameText(before_.Recs[j].Name), &text_);
        text_ += j != i ? ", record " + std::to_string(j) + ")\n" : ")\n";
        Details(d);
      } else if (!d.Renamed && !d.KindChanged && !d.BytesChanged && SameTexts(i, j)) {
        Header("moved", after_.Recs, i);
        text_ += "\t(record " + std::to_string(j) + " there)\n";
      } else {
        Header("changed", after_.Recs, i);
        if (j != i) text_ += "\t(record " + std::to_string(j) + " there)";
        text_ += '\n';
        Details(d);
      }
      Flush(false);
    }
    // Removed objects have no place in the after index, so they follow in a loop of their own,
    // with the numbers they have in the other data base.
    for (const RecordDifference& d : objects.Records) {
      if (!d.Removed()) continue;
      Header("removed", before_.Recs, d.Before);
      text_ += '\n';
      Flush(false);
    }
    TextRecords(diff.Texts);
    Flush(true);
    return differences_;
  }

 private:
  // Begins a record's line as what, number, category and name with tabs between them, and leaves
  // it open: the caller adds a remark if there is one, and the line end. It also marks that a
  // difference was found, which decides the exit status.
  void Header(const char* what, const TRecs& recs, std::uint32_t i) {
    differences_ = true;
    text_ += what;
    text_ += '\t' + std::to_string(i) + '\t' + std::to_string(recs[i].Kind) + '\t';
    AppendPrintable(NameText(recs[i].Name), &text_);
  }

  void Flush(bool force) {
    // Text is collected up to 65536 bytes before it goes to the stream; the forced call at the end
    // of Run writes what is left.
    if (force || text_.size() >= (1 << 16)) {
      out_ << text_;
      text_.clear();
    }
  }

  void Line(const std::string& text) { text_ += "\t" + text + "\n"; }

  // The game texts of the two objects are the same record bytes, or both
  // objects have none.
  bool SameTexts(std::uint32_t i, std::uint32_t j) const {
    const std::uint32_t la = after_.TextLink[i], lb = before_.TextLink[j];
    // With one link missing the texts differ; with both missing they are the same.
    if (la == kNoRecord || lb == kNoRecord) return la == lb;
    // Text records that pair up were compared already.
    if (texts_ != nullptr && texts_->BeforeOf[la] == lb) return !text_bytes_changed_[la];
    return SameBytes(RecordStretch(*after_.QuestImage, after_.QuestRecs[la]),
                     RecordStretch(*before_.QuestImage, before_.QuestRecs[lb]));
  }

  // Needs a record on both sides, so it must not be called for an added or removed object.
  void Details(const RecordDifference& d) {
    const TRec& a = after_.Recs[d.After];
    const TRec& b = before_.Recs[d.Before];
    if (a.Kind != b.Kind) {
      Line("category: " + std::to_string(b.Kind) + " -> " + std::to_string(a.Kind));
    }
    // Shown when two names read the same but their stored bytes differ; a name that reads
    // differently is already in the heading.
    if (a.Name != b.Name && NameText(a.Name) == NameText(b.Name)) {
      Line("name bytes: " + SpacedHex(b.Name) + " -> " + SpacedHex(a.Name));
    }
    if (d.Moved) Line("moved in the index");
    if (d.BytesChanged) {
      FieldDetails(*after_.DatImage, a, *before_.DatImage, b, /*texts=*/false);
    }
    TextDetails(d.After, d.Before);
    Flush(false);
  }

  void FieldDetails(MemoryImage& after_image, const TRec& a, MemoryImage& before_image,
                    const TRec& b, bool texts) {
    // Both sides are decoded before either status is looked at, so that two damaged records give
    // two messages. The shared objects are overwritten here, and what they held before is lost.
    Status sa = DecodeWholeRecord(object_after_, after_image, a);
    Status sb = DecodeWholeRecord(object_before_, before_image, b);
    const char* what = texts ? "the text record" : "the record";
    if (!sb.ok()) Line(std::string(what) + " cannot be decoded there: " + sb.message());
    if (!sa.ok()) Line(std::string(what) + " cannot be decoded here: " + sa.message());
    if (!sa.ok() || !sb.ok()) return;
    const FieldComparison comparison = CompareFields(object_before_, object_after_);
    for (const FieldLineChange& c : comparison.Changes) {
      switch (c.What) {
        case FieldLineChange::Kind::kChanged: {
          const TData& old = object_before_.Fields[c.Before];
          const TData& field = object_after_.Fields[c.After];
          std::string before_text = ValueText(old, texts);
          std::string after_text = ValueText(field, texts);
          std::string line =
              (texts ? TextFieldName(field.Id) : Printable(FieldName(field, after_.FieldList))) +
              ": ";
          // Two values may read the same although their bytes differ. The line would then show no
          // change, so the bytes are printed instead.
          if (before_text == after_text) {
            line += SpacedHex(old.Bytes) + " -> " + SpacedHex(field.Bytes);
          } else {
            line += Printable(before_text) + " -> " + Printable(after_text);
          }
          Line(line);
          break;
        }
        case FieldLineChange::Kind::kAdded:
          Line("+ " + LineOf(object_after_.Fields[c.After], after_.FieldList, texts));
          break;
        case FieldLineChange::Kind::kRemoved:
          // A removed line is described with the dictionary of the data base it comes from, unlike
          // a changed one, where both values use the after dictionary.
          Line("- " + LineOf(object_before_.Fields[c.Before], before_.FieldList, texts));
          break;
      }
    }
    if (comparison.OrderChanged) Line("the lines are in another order");
  }

  static std::string ValueText(const TData& field, bool texts, const TGXFieldList* fields) {
    return texts ? TextValueText(field) : FieldValueText(field, *fields);
  }
  std::string ValueText(const TData& field, bool texts) const {
    // Both values of a changed field are formatted with the after dictionary, so a difference
    // between the dictionaries does not look like a changed value.
    return ValueText(field, texts, &after_.FieldList);
  }

  static std::string LineOf(const TData& field, const TGXFieldList& fields, bool texts) {
    if (texts) return TextFieldName(field.Id) + ": " + Printable(TextValueText(field));
    return Printable(FieldLine(field, fields));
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
    if (SameTexts(i, j)) return;
    const GameTextsShown after = TextsOf(after_, i, &object_after_);
    const GameTextsShown before = TextsOf(before_, j, &object_before_);
    const auto shown = [](const GameTextsShown& s, bool name) -> std::string {
      if (!s.Present) return std::string(name ? kNoGameNameText : kNoGameDescriptionText);
      return Printable(name ? s.Texts.Name : s.Texts.Description);
    };
    // Texts is filled only after a successful decode, so one damaged side ends the comparison;
    // otherwise its empty texts would be shown as a change.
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
      // Equal texts are passed over only if both sides have a text record or both lack one. When a
      // record appears or goes, both lines are printed even if a text happens to match the
      // placeholder.
      if (a == b && after.Present == before.Present) continue;
      Line(std::string(name ? "game name: " : "game description: ") + b + " -> " + a);
      any = true;
    }
    // SameTexts found a difference, yet both game texts print the same, so the change must lie
    // elsewhere in the record.
    if (!any) Line("the text record differs in other fields than the game name and description");
  }

  // Text records that no object reaches, and every text record moved or of
  // another category: the objects' lines above do not show those.
  void TextRecords(const TableDifferences& texts) {
    std::vector<bool> reached_after(after_.QuestCount(), false);
    std::vector<bool> reached_before(before_.QuestCount(), false);
    for (const std::uint32_t link : after_.TextLink) {
      if (link != kNoRecord) reached_after[link] = true;
    }
    for (const std::uint32_t link : before_.TextLink) {
      if (link != kNoRecord) reached_before[link] = true;
    }
    for (const RecordDifference& d : texts.Records) {
      // Being reached in one of the two data bases is enough. The checks for removed and added
      // come first because such a difference has no valid index on that side.
      const bool reached =
          (!d.Removed() && reached_after[d.After]) || (!d.Added() && reached_before[d.Before]);
      if (reached && !d.Moved && !d.KindChanged) continue;
      if (d.Added()) {
        Header("text added", after_.QuestRecs, d.After);
        text_ += '\n';
        continue;
      }
      if (d.Removed()) {
        Header("text removed", before_.QuestRecs, d.Before);
        text_ += '\n';
        continue;
      }
      const TRec& a = after_.QuestRecs[d.After];
      const TRec& b = before_.QuestRecs[d.Before];
      const bool renamed = NameText(a.Name) != NameText(b.Name);
      // The heading names the strongest change: a new name wins over changed content or category,
      // and "text moved" is left for a record that differs in none of these.
      Header(renamed                                        ? "text renamed"
             : d.BytesChanged || d.Renamed || d.KindChanged ? "text changed"
                                                            : "text moved",
             after_.QuestRecs, d.After);
      if (renamed) {
        text_ += "\t(was ";
        AppendPrintable(NameText(b.Name), &text_);
        text_ += ")";
      }
      if (d.Before != d.After) text_ += "\t(record " + std::to_string(d.Before) + " there)";
      text_ += '\n';
      if (a.Kind != b.Kind) {
        Line("category: " + std::to_string(b.Kind) + " -> " + std::to_string(a.Kind));
      }
      if (a.Name != b.Name && !renamed) {
        Line("name bytes: " + SpacedHex(b.Name) + " -> " + SpacedHex(a.Name));
      }
      // Said only under a heading that tells of another change; under "text moved" it would repeat
      // the heading.
      if (d.Moved && (renamed || d.BytesChanged)) Line("moved in the index");
      if (d.BytesChanged) FieldDetails(*after_.QuestImage, a, *before_.QuestImage, b, true);
      Flush(false);
    }
  }

  DataBase& after_;
  DataBase& before_;
  std::ostream& out_;
  std::string text_;
  bool differences_ = false;
  const TableDifferences* texts_ = nullptr;  // while Run runs
  std::vector<bool> text_bytes_changed_;     // after text record -> its bytes differ
  // Reused for every record, so their content is valid only until the next decode on the same
  // side.
  TGXObject object_after_;
  TGXObject object_before_;
};

}  // namespace

int DiffCommand(ToolContext& ctx, const DiffOptions& options) {
  OtherDataBase other;
  Status status = PrepareOther(ctx, options.Other, &other);
  if (!status.ok()) return ReportError(ctx, status);
  // The two loads share nothing (the other one has a file system of its
  // own), so they run beside each other.
  other.db = std::make_unique<DataBase>(*other.fs);
  // Written by the thread and read only after join, so it needs no lock.
  Status other_status;
  std::thread other_load([&] {
    // An exception that leaves a thread's function ends the whole process, so running out of
    // memory is turned into a status here.
    try {
      other_status = OpenDataBase(*other.db).Within(Message::Plain(options.Other));
    } catch (const std::bad_alloc&) {
      other_status = Status::Error(Message::Plain("there is not enough memory for this command"));
    }
  });
  DataBase db(ctx.fs);
  try {
    status = OpenDataBase(db);
  } catch (const std::bad_alloc&) {
    // Destroying a thread that was not joined also ends the process, so the other load must finish
    // before the exception goes on. The thread also uses locals of this function by reference.
    other_load.join();
    throw;
  }
  other_load.join();
  // If both loads failed, this folder's error is the one reported.
  if (!status.ok()) return ReportError(ctx, status);
  if (!other_status.ok()) return ReportError(ctx, other_status);
  if (options.Patch.empty()) {
    // The exit status tells whether a difference was printed. With a patch it does not: a patch
    // that was written gives kExitOk even where the data bases differ.
    return DiffPrinter(db, *other.db, ctx.out).Run() ? kExitFindings : kExitOk;
  }
  const Patch patch = MakePatch(*other.db, db, CompareDataBases(*other.db, db));
  OutputTarget target;
  status = FindGuardedTarget(ctx.fs, ctx.folder, options.Patch, "the patch", &target);
  std::unique_ptr<OutputSink> sink;
  // Each step runs only if the one before it succeeded, so sink is set wherever it is used. Finish
  // comes last, and its failure fails the command too.
  if (status.ok()) status = OpenOutput(ctx.fs, target, ctx.out, &sink);
  if (status.ok()) status = WritePatch(patch, db.FieldList, *sink);
  if (status.ok()) status = sink->Finish();
  return status.ok() ? kExitOk : ReportError(ctx, status);
}

}  // namespace dbe
