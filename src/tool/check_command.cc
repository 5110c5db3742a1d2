/*
 * Walks the records of db.dat and then of quest.dat, decoding each into one shared object and
 * testing its fields, and ends with the links between the two. Findings go through a buffer that
 * counts them, and that count decides the closing line and the exit status. The link pass has to
 * come last: it uses the list of missing texts that the quest.dat pass fills.
 */
#include "tool/check_command.h"

#include <cstring>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/category_table.h"
#include "catalogue/game_texts.h"
#include "catalogue/name_key.h"
#include "platform/cp1251.h"
#include "platform/quoted_text.h"
#include "tool/database_access.h"
#include "tool/field_values.h"

namespace dbe {
namespace {

struct NameKeyHash {
  std::size_t operator()(const NameKey& key) const { return HashOfKey(key); }
};

// The findings, printed as they are found: a data base whose index entries
// all name one damaged record has as many findings as entries, and they are
// not held.
class Findings {
 public:
  explicit Findings(std::ostream& out) : out_(out) {}
  ~Findings() { Flush(); }

  // The count goes up here and not at a flush, so it covers findings already written out as well
  // as those still in text_.
  void push_back(const std::string& finding) {
    text_ += finding;
    text_ += '\n';
    ++count_;
    if (text_.size() >= kFlushSize) Flush();
  }
  std::uint64_t count() const { return count_; }
  void Flush() {
    out_ << text_;
    text_.clear();
  }

 private:
  static constexpr std::size_t kFlushSize = 1 << 16;
  std::ostream& out_;
  std::string text_;
  std::uint64_t count_ = 0;
};

// Text values hold their characters and one NUL, at the end.
void CheckTextValue(const TData& field, const std::string& where, Findings* found) {
  // An empty value has no NUL to find, and its data() may be null, which memchr must not be given
  // even for a length of 0.
  const void* nul =
      field.Bytes.empty() ? nullptr : std::memchr(field.Bytes.data(), 0, field.Bytes.size());
  if (nul == nullptr) {
    found->push_back(where + ": a text value without its closing NUL");
    return;
  }
  // Counts the bytes behind the first NUL. For the 6 bytes "abc", NUL, "xy" the NUL is at 3, so 6
  // - 1 - 3 = 2. The NUL lies inside the value, so the subtraction cannot go below 0.
  const std::size_t after =
      field.Bytes.size() - 1 -
      static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - field.Bytes.data());
  if (after > 0) {
    found->push_back(where + ": " + std::to_string(after) +
                     " bytes after the closing NUL of a text value (writing the object back "
                     "drops them)");
  }
}

class Checker {
 public:
  Checker(DataBase& db, Findings& found) : db_(db), found_(found) {}

  // A record that does not decode gets its one finding from Decode and skips the field checks,
  // since object_ then holds no fields to rely on. Its links are still checked, because
  // CheckTextLinks works from the index and not from object_.
  void Run() {
    for (std::uint32_t i = 0; i < db_.RecCount(); ++i) {
      if (Decode("db.dat", db_.Recs, i, *db_.DatImage)) CheckObjectFields(i);
    }
    for (std::uint32_t j = 0; j < db_.QuestCount(); ++j) {
      if (Decode("quest.dat", db_.QuestRecs, j, *db_.QuestImage)) CheckTextFields(j);
    }
    CheckTextLinks();
  }

 private:
  // Decodes record i into object_; false (with a finding) when it is not
  // whole fields.
  bool Decode(const char* file, const TRecs& recs, std::uint32_t i, MemoryImage& image) {
    // The label names the file and the record, so that a finding can be traced without the ones
    // before it.
    const std::string where = std::string(file) + ": " + RecordLabel(recs, i);
    Status status = DecodeWholeRecord(object_, image, recs[i]);
    if (!status.ok()) {
      found_.push_back(where + ": " + status.message());
      return false;
    }
    return true;
  }

  void CheckObjectFields(std::uint32_t i) {
    for (std::size_t k = 0; k < object_.Fields.size(); ++k) {
      const TData& field = object_.Fields[k];
      const std::string where =
          "db.dat: " + RecordLabel(db_.Recs, i) + ": field " + std::to_string(k);
      // Without a description there is neither a name to show nor a type to check against, so the
      // field gets this one finding and the loop moves on.
      const TFieldDesc* desc = FindFieldDesc(db_.FieldList, field.Id);
      if (desc == nullptr) {
        found_.push_back(where + ": Id " + std::to_string(field.Id) +
                         " is not in the dictionary, which describes " +
                         std::to_string(db_.FieldList.Items.size()) + " fields");
        continue;
      }
      const std::string named = where + " \"" + Cp1251ToUtf8(NameText(desc->Name)) + "\"";
      switch (desc->ValueType) {
        case kTextValue:
          CheckTextValue(field, named, &found_);
          break;
        case kIntValue:
        case kFloatValue:
          if (field.Bytes.size() != 4) {
            found_.push_back(named + ": " +
                             (desc->ValueType == kIntValue ? "an integer" : "a float") +
                             " value of " + std::to_string(field.Bytes.size()) + " bytes, not 4");
          }
          break;
        default:
          break;  // no value form: any bytes will do
      }
    }
  }

  void CheckTextFields(std::uint32_t j) {
    const std::string where = "quest.dat: " + RecordLabel(db_.QuestRecs, j);
    bool has_name = false, has_description = false;
    for (std::size_t k = 0; k < object_.Fields.size(); ++k) {
      const TData& field = object_.Fields[k];
      if (field.Id != kGameNameId && field.Id != kGameDescriptionId) continue;
      has_name = has_name || field.Id == kGameNameId;
      has_description = has_description || field.Id == kGameDescriptionId;
      CheckTextValue(field,
                     where + ": field " + std::to_string(k) + " (" +
                         (field.Id == kGameNameId ? "game name" : "game description") + ")",
                     &found_);
    }
    // A missing text is only noted here. Whether it matters depends on an object linking to the
    // record, which is known once CheckTextLinks has gone through the objects.
    if (!has_name) missing_texts_.push_back({j, "game name", kGameNameId});
    if (!has_description) missing_texts_.push_back({j, "game description", kGameDescriptionId});
  }

  void CheckTextLinks() {
    // One flag a text record, set when some object's TextLink gives its number. Several objects
    // may set the same flag.
    std::vector<bool> reached(db_.QuestCount(), false);
    for (std::uint32_t i = 0; i < db_.RecCount(); ++i) {
      const std::uint32_t link = db_.TextLink[i];
      if (link != kNoRecord) {
        reached[link] = true;
      } else if (LinkedKinds(db_.Recs[i].Kind)) {
        found_.push_back("db.ind: " + RecordLabel(db_.Recs, i) + ": objects of category " +
                         std::to_string(db_.Recs[i].Kind) +
                         " have game texts, but quest.ind has no record of this name");
      }
    }
    for (const MissingText& missing : missing_texts_) {
      // A record that no object reaches gets its own finding in the loop below, so its missing
      // texts are not reported on top of that.
      if (!reached[missing.Record]) continue;
      found_.push_back("quest.dat: " + RecordLabel(db_.QuestRecs, missing.Record) + ": no field " +
                       std::to_string(missing.Id) + " to hold the " + missing.What);
    }
    std::unordered_map<NameKey, std::uint32_t, NameKeyHash> first;
    for (std::uint32_t j = 0; j < db_.QuestCount(); ++j) {
      // emplace leaves an existing entry alone, so `first` keeps the lowest record number of each
      // name. It runs before the test of `reached`, because a reached record must be there for
      // later ones of its name: if 3 and 7 share a name, 7 finds `added` false and it->second 3.
      const auto [it, added] = first.emplace(KeyOfName(db_.QuestRecs[j].Name), j);
      if (reached[j]) continue;
      std::string why =
          added ? "no object of a category with game texts has this name"
                : "record " + std::to_string(it->second) + " has the same name and comes first";
      found_.push_back("quest.ind: " + RecordLabel(db_.QuestRecs, j) + ": no object reaches it (" +
                       why + ")");
    }
  }

  struct MissingText {
    std::uint32_t Record;
    const char* What;
    std::uint32_t Id;
  };

  DataBase& db_;
  // Scratch space that Decode fills anew for each record; the field checks read it straight after,
  // before the next Decode.
  TGXObject object_;
  Findings& found_;
  std::vector<MissingText> missing_texts_;
};

}  // namespace

int CheckCommand(ToolContext& ctx) {
  EditingSession session(ctx.fs);
  Findings found(ctx.out);
  Status status = OpenSession(session, LoadMode::kRead);
  if (status.ok()) {
    Checker(session.Db(), found).Run();
  } else {
    found.push_back(BoundedMessage(status.message()));
  }
  // The closing line goes to ctx.out directly, so the buffered findings must be written first or
  // they would come out after it.
  found.Flush();
  const std::uint64_t count = found.count();
  if (count == 0) {
    ctx.out << "no findings\n";
  } else {
    ctx.out << count << (count == 1 ? " finding\n" : " findings\n");
  }
  return count == 0 ? kExitOk : kExitFindings;
}

}  // namespace dbe
