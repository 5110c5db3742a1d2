/*
 * Works out what a list of patches would make of a data base, without changing that data base.
 * Objects and text records each get a TablePatcher, which holds one Work per record, carries out
 * the patches one after another on these and at the end turns them into planned records. Changes
 * find their record by name and place; where it does not hold what the patch expects, a conflict
 * is noted and the preferred side decides whether the change is made. Within a patch records are
 * only marked or set aside, and Reorder moves them afterwards, so the next patch starts from the
 * finished result.
 */
#include "catalogue/patch_apply.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <span>

#include "catalogue/game_texts.h"
#include "catalogue/make_patch.h"
#include "catalogue/name_key.h"
#include "catalogue/value_check.h"
#include "catalogue/value_forms.h"
#include "platform/message_catalogue.h"
#include "platform/printable_text.h"

namespace dbe {
namespace {

// An empty span may have a null pointer, which memcmp must not be given even for a length of 0.
bool SameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// The object is encoded into an image of its own, so the bytes of that image are the record's and
// nothing else's.
std::vector<std::uint8_t> EncodedBytes(const TGXObject& object) {
  MemoryImage image;
  std::uint32_t offset = 0, size = 0;
  if (!EncodeObject(object, image, &offset, &size).ok()) return {};
  const std::span<const std::uint8_t> bytes = image.Bytes();
  return {bytes.begin(), bytes.end()};
}

// A record of one table while the patches go over it.
struct Work {
  // Name and Kind change here as patches are applied.
  TRec Rec;
  // The record number in the data base before the patches; kNoRecord for a record that a patch
  // added. It stays set when the content is replaced, so that Finish can compare old and new
  // bytes.
  std::uint32_t From = kNoRecord;
  bool Edited = false;  // Fields (or, when not Whole, Raw) replace From's bytes
  bool Loaded = false;  // Fields hold From's fields
  // Has a meaning only once Loaded or Edited is set: false then says that the content is in Raw
  // and not in Fields.
  bool Whole = true;
  TGXObject Fields;
  std::vector<std::uint8_t> Raw;
  // Only a mark while a patch is applied; Reorder drops the record at the end.
  bool Removed = false;
  // The record number wanted after the current patch. Reorder uses it and clears it.
  std::optional<std::uint32_t> MoveTo;
};

// Applies the changes of one table. names_ holds positions in works_, and Find hands out pointers
// into it, so works_ must neither grow nor be reordered while a patch's changes are being made:
// added records wait in added_, and removed ones are only marked. The patcher refers to the tables
// and images of the data base, which has to outlive it unchanged.
class TablePatcher {
 public:
  TablePatcher(const DataBase& db, bool texts, PreferSide prefer, PatchOutcome* outcome)
      : texts_(texts),
        fields_(db.FieldList),
        image_(texts ? *db.QuestImage : *db.DatImage),
        recs_(texts ? db.QuestRecs : db.Recs),
        prefer_(prefer),
        outcome_(*outcome) {
    works_.resize(recs_.size());
    for (std::uint32_t i = 0; i < recs_.size(); ++i) {
      works_[i].Rec = recs_[i];
      works_[i].From = i;
    }
  }

  Status Apply(const Patch& patch) {
    // The records by name, and by their order within a name: sorted, so
    // that no name takes an allocation of its own.
    names_.resize(works_.size());
    // The names are taken before the first change and built anew for each patch. A rename made by
    // this patch therefore does not alter which record its later changes find, while the next
    // patch sees the new names and positions.
    for (std::size_t w = 0; w < works_.size(); ++w) names_[w] = {KeyOfName(works_[w].Rec.Name), w};
    std::sort(names_.begin(), names_.end(), [](const Named& a, const Named& b) {
      const int order = Compare(a.key, b.key);
      // std::sort may swap equal elements, so namesakes are ordered by position as well; without
      // that their places would mean nothing.
      return order != 0 ? order < 0 : a.work < b.work;
    });
    for (const PatchChange& change : patch.Changes) {
      if (change.Text != texts_) continue;
      // Set before the change is handled, because effects, conflicts and the errors of FieldOf all
      // name the record by it.
      label_ = Label(change);
      switch (change.What) {
        case PatchChange::Kind::kAdded:
          // With one record of the name present, an added one of place 1 finds nothing and goes in
          // as new, while place 0 finds the record already there.
          DBE_RETURN_IF_ERROR(Add(change, Find(change.Name, change.Place)));
          break;
        case PatchChange::Kind::kRemoved:
          DBE_RETURN_IF_ERROR(Remove(change, Find(change.Name, change.Place)));
          break;
        case PatchChange::Kind::kChanged:
          DBE_RETURN_IF_ERROR(Change(change));
          break;
      }
    }
    Reorder();
    return Status::Ok();
  }

  // The records as they stand now, and whether they differ from the data
  // base's.
  bool Finish(std::vector<PlannedRecord>* planned) {
    // Called once, after the last patch, since it moves raw bytes out of the works.
    bool changed = works_.size() != recs_.size();
    planned->reserve(works_.size());
    for (std::size_t w = 0; w < works_.size(); ++w) {
      Work& work = works_[w];
      PlannedRecord record;
      record.Rec = work.Rec;
      record.From = work.From;
      if (work.Edited) {
        record.Bytes = work.Whole ? EncodedBytes(work.Fields) : std::move(work.Raw);
        // An edit that ends with the bytes the record had before is no edit: the bytes are dropped
        // and the record keeps its source. Otherwise From is cleared, which marks the planned
        // bytes as the content.
        if (work.From != kNoRecord &&
            SameBytes(record.Bytes, RecordStretch(image_, recs_[work.From]))) {
          record.Bytes.clear();
        } else {
          record.From = kNoRecord;
        }
      }
      // The order of the tests matters when there are more works than records: for a w past the
      // end of recs_, From is a smaller number or kNoRecord, so the first test is true and
      // recs_[w] is not read.
      if (record.From != w || record.Rec.Name != recs_[w].Name ||
          record.Rec.Kind != recs_[w].Kind) {
        changed = true;
      }
      // A record that keeps its content points to the same stretch of the image as its source,
      // wherever it now stands in the table.
      if (record.From != kNoRecord) {
        record.Rec.Offset = recs_[record.From].Offset;
        record.Rec.Size = recs_[record.From].Size;
      }
      planned->push_back(std::move(record));
    }
    return changed;
  }

 private:
  struct Named {
    NameKey key;
    std::size_t work;
  };
  // Gives the one order that both the sort and the binary search need; it is not alphabetical. A
  // word's later bytes weigh more: "AB" is 0x4241 and "BA" is 0x4142, so "BA" comes first.
  static int Compare(const NameKey& a, const NameKey& b) {
    for (std::size_t k = 0; k < a.Words.size(); ++k) {
      if (a.Words[k] != b.Words[k]) return a.Words[k] < b.Words[k] ? -1 : 1;
    }
    return 0;
  }

  // The records of a name, by their place among them before this patch.
  std::span<const Named> NamesakesOf(const std::array<std::uint8_t, kNameSize>& name) const {
    // The key stops at the first NUL, so records whose names differ only in the bytes after it are
    // namesakes too. Callers for which those bytes matter compare the whole Name as well.
    const NameKey key = KeyOfName(name);
    const auto first = std::lower_bound(
        names_.begin(), names_.end(), key,
        [](const Named& named, const NameKey& k) { return Compare(named.key, k) < 0; });
    auto last = first;
    while (last != names_.end() && last->key == key) ++last;
    return {first, last};
  }
  // With records 3, 8 and 20 of one name, place 1 gives record 8; a place past the last one gives
  // null. The record found may already have been removed or renamed by an earlier change of this
  // patch, which the callers have to check.
  Work* Find(const std::array<std::uint8_t, kNameSize>& name, std::size_t place) {
    const std::span<const Named> namesakes = NamesakesOf(name);
    if (place >= namesakes.size()) return nullptr;
    return &works_[namesakes[place].work];
  }

  Message Label(const PatchChange& change) const {
    const std::string name = PrintableCp1251(NameText(change.Name));
    // Places count from 0, and the first record of a name is shown without one.
    if (change.Place == 0) {
      return Message(texts_ ? CoreMessage::kPatchText : CoreMessage::kPatchObject,
                     {{"name", name}});
    }
    return Message(texts_ ? CoreMessage::kPatchTextAtPlace : CoreMessage::kPatchObjectAtPlace,
                   {{"name", name}, {"number", change.Place}});
  }

  void Effect(Message what) { outcome_.Effects.push_back({label_, std::move(what)}); }

  // True when the change is to be made anyway (--prefer patch).
  bool Conflict(Message field, Message before, Message after, Message ours) {
    // The last value tells whether a preferred side settles the conflict, whichever side it is.
    // The conflict is listed in either case, and the change goes ahead only when the patch is
    // preferred.
    outcome_.Conflicts.push_back({label_, std::move(field), std::move(before), std::move(after),
                                  std::move(ours), prefer_ != PreferSide::kNone});
    return prefer_ == PreferSide::kPatch;
  }
  bool Conflict(MessageTemplate field, MessageTemplate before, MessageTemplate after,
                MessageTemplate ours) {
    return Conflict(Message(field), Message(before), Message(after), Message(ours));
  }

  static Message Shown(std::string utf8) {
    return Message(CoreMessage::kPatchShown, {{"value", std::move(utf8)}});
  }

  // A text record's fields are not looked up in the dictionary. An Id without a known name is
  // shown by its number, such as "#57".
  Message FieldLabel(std::uint32_t id) const {
    if (texts_) {
      if (id == kGameNameId) return Message(CoreMessage::kPatchGameName);
      if (id == kGameDescriptionId) return Message(CoreMessage::kPatchGameDescription);
      return Shown("#" + std::to_string(id));
    }
    const TFieldDesc* desc = FindFieldDesc(fields_, id);
    return Shown(desc != nullptr ? PrintableCp1251(NameText(desc->Name))
                                 : "#" + std::to_string(id));
  }

  // A line's value as the window shows it, or "(none)" where there is no line.
  Message ShownValue(const TData* field) const {
    if (field == nullptr) return Message(CoreMessage::kConflictNone);
    return Shown(PrintableCp1251(texts_ ? TextValueText(*field) : FieldValueText(*field, fields_)));
  }
  static Message ShownValue(const std::optional<PatchValue>& value) {
    if (!value) return Message(CoreMessage::kConflictNone);
    return Shown(PrintableCp1251(value->Text));
  }

  // The field a patch value stands for.
  Status FieldOf(std::uint32_t id, const PatchValue& value, TData* field) const {
    // Bytes given by the patch win over its text, which is then neither checked nor stored.
    if (value.Bytes) {
      field->Id = id;
      field->Bytes = *value.Bytes;
      field->Size = static_cast<std::uint32_t>(field->Bytes.size());
      return Status::Ok();
    }
    const TFieldDesc* desc = FindFieldDesc(fields_, id);
    // A text that is not exact for the field's type ends the planning with an error instead of
    // being stored as some nearby value. Text records and Ids outside the dictionary skip this
    // check.
    if (!texts_ && desc != nullptr && !CheckValueText(desc->ValueType, value.Text).exact) {
      return Status::BadArgument(Message(
          CoreMessage::kPatchNotANumber,
          {{"field", FieldLabel(id)}, {"record", label_}, {"value", PrintableCp1251(value.Text)}}));
    }
    if (!StoreNewField(id, value.Text, fields_, texts_, field)) {
      return Status::BadArgument(Message(CoreMessage::kPatchValueWithoutBytes,
                                         {{"field", FieldLabel(id)}, {"record", label_}}));
    }
    return Status::Ok();
  }

  // Replaces the whole content of a work by what the patch holds. Loaded is set too, so that a
  // later Load does not read the old record over the new fields.
  Status ContentOf(const PatchContent& content, Work* work) const {
    work->Edited = true;
    work->Loaded = true;
    work->Fields.Fields.clear();
    work->Raw.clear();
    work->Whole = !content.Bytes.has_value();
    if (content.Bytes) {
      work->Raw = *content.Bytes;
      return Status::Ok();
    }
    for (const PatchField& field : content.Fields) {
      TData data;
      DBE_RETURN_IF_ERROR(FieldOf(field.Id, field.Value, &data));
      work->Fields.Fields.push_back(std::move(data));
    }
    return Status::Ok();
  }

  // A work that is not edited is read from the image through From. An added record has no source,
  // but ContentOf has marked it as edited, so it does not come this way.
  std::vector<std::uint8_t> BytesOf(const Work& work) const {
    if (!work.Edited) {
      const std::span<const std::uint8_t> bytes = RecordStretch(image_, recs_[work.From]);
      return {bytes.begin(), bytes.end()};
    }
    return work.Whole ? EncodedBytes(work.Fields) : work.Raw;
  }

  // Both sides are compared as encoded bytes, so a record can match whether the patch gives it as
  // fields or as raw bytes. Content that cannot be stored counts as not held.
  bool HoldsContent(const Work& work, const PatchContent& content) const {
    Work wanted;
    if (!ContentOf(content, &wanted).ok()) return false;
    return BytesOf(work) == BytesOf(wanted);
  }

  // The fields of the record, decoded once; false for a record that is not
  // whole fields.
  bool Load(Work& work) const {
    // A second call returns the first result, so fields changed by an earlier patch are not read
    // over.
    if (work.Loaded) return work.Whole;
    work.Loaded = true;
    work.Whole = ReadWholeFields(image_, recs_[work.From], &work.Fields);
    if (!work.Whole) {
      const std::span<const std::uint8_t> bytes = RecordStretch(image_, recs_[work.From]);
      // The bytes are kept because a work that is not whole fields has its content in Raw.
      work.Raw.assign(bytes.begin(), bytes.end());
    }
    return work.Whole;
  }

  // A record already at that place is either the very one to add, which is counted and left alone,
  // or a conflict. If the patch is preferred, the record there is overwritten instead of a second
  // one being added.
  Status Add(const PatchChange& change, Work* there) {
    if (there != nullptr) {
      if (there->Rec.Kind == change.Category && there->Rec.Name == change.Name &&
          HoldsContent(*there, change.Content)) {
        ++outcome_.AlreadyThere;
        return Status::Ok();
      }
      if (!Conflict(CoreMessage::kConflictRecord, CoreMessage::kConflictNone,
                    CoreMessage::kConflictNewRecord, CoreMessage::kConflictOtherNamesake)) {
        return Status::Ok();
      }
      DBE_RETURN_IF_ERROR(ContentOf(change.Content, there));
      there->Rec.Kind = change.Category;
      there->Rec.Name = change.Name;
      there->MoveTo = change.Record;
      Effect(Message(CoreMessage::kPatchReplaced));
      return Status::Ok();
    }
    Work work;
    work.Rec.Kind = change.Category;
    work.Rec.Name = change.Name;
    DBE_RETURN_IF_ERROR(ContentOf(change.Content, &work));
    // Without a record number the new record goes to the end: with 120 works it asks for place
    // 120, which puts the kept records before it.
    work.MoveTo = change.Record.value_or(static_cast<std::uint32_t>(works_.size()));
    added_.push_back(std::move(work));
    Effect(Message(CoreMessage::kPatchAdded));
    return Status::Ok();
  }

  // The record at the patch's place is tried first, then its namesakes still present. Only a
  // record with the same category, all 32 name bytes and the same content is removed without a
  // conflict.
  Status Remove(const PatchChange& change, Work* there) {
    const auto holds = [&](const Work* work) {
      return work != nullptr && !work->Removed && work->Rec.Kind == change.Category &&
             work->Rec.Name == change.Name && HoldsContent(*work, change.Content);
    };
    if (!holds(there)) {
      // Earlier namesakes may have gone: another one holding it is the one.
      there = nullptr;
      std::size_t count = 0;
      for (const Named& named : NamesakesOf(change.Name)) {
        Work& work = works_[named.work];
        if (work.Removed) continue;
        ++count;
        if (there == nullptr && holds(&work)) there = &work;
      }
      if (there == nullptr) {
        // Fewer namesakes than the patch saw, none of them this one: it went.
        if (count < change.Namesakes) {
          // If the patch saw 3 records of this name, 2 are left and neither holds the content, the
          // third is taken as removed already.
          ++outcome_.AlreadyThere;
          return Status::Ok();
        }
        // As many namesakes are left as the patch saw, so the one at its place is taken to have
        // changed since.
        Work* changed = Find(change.Name, change.Place);
        if (!Conflict(CoreMessage::kConflictRecord, CoreMessage::kConflictAsPatchHadIt,
                      CoreMessage::kConflictRemoved, CoreMessage::kConflictChangedSince)) {
          return Status::Ok();
        }
        // The conflict is listed even when there is no record left at that place to remove.
        if (changed == nullptr || changed->Removed) return Status::Ok();
        there = changed;
      }
    }
    there->Removed = true;
    Effect(Message(CoreMessage::kPatchRemoved));
    return Status::Ok();
  }

  Status Change(const PatchChange& change) {
    Work* there = Find(change.Name, change.Place);
    const std::uint32_t after_kind = change.NewCategory.value_or(change.Category);
    const auto& after_name = change.NewName ? *change.NewName : change.Name;
    // A record already in the new category is accepted too, so a patch applied before is
    // recognised. A record with another name or a third category is not the one meant.
    if (there != nullptr &&
        (there->Rec.Name != change.Name ||
         (there->Rec.Kind != change.Category && there->Rec.Kind != after_kind))) {
      there = nullptr;
    }
    if (there == nullptr && change.NewName) {
      // Renamed already: the record of the new name that holds what the patch made.
      for (const Named& named : NamesakesOf(after_name)) {
        Work& candidate = works_[named.work];
        // The match is by full name and category; the content is compared later, in ChangeWhole or
        // ChangeLines.
        if (candidate.Rec.Name == after_name && candidate.Rec.Kind == after_kind) {
          there = &candidate;
          break;
        }
      }
    }
    if (there == nullptr || there->Removed) {
      // The answer is not used: with no record to change, preferring the patch makes no
      // difference.
      Conflict(CoreMessage::kConflictRecord, CoreMessage::kConflictThere,
               CoreMessage::kConflictChanged, CoreMessage::kConflictNoSuchRecord);
      return Status::Ok();
    }
    bool any = false;
    if (change.NewName && there->Rec.Name != after_name) {
      if (there->Rec.Name == change.Name ||
          Conflict(Message(CoreMessage::kConflictName),
                   Shown(PrintableCp1251(NameText(change.Name))),
                   Shown(PrintableCp1251(NameText(after_name))),
                   Shown(PrintableCp1251(NameText(there->Rec.Name))))) {
        if (there->Rec.Name == change.Name) {
          Effect(Message(CoreMessage::kPatchRenamed,
                         {{"name", PrintableCp1251(NameText(after_name))}}));
        }
        there->Rec.Name = after_name;
        any = true;
      }
    } else if (change.NewName) {
      ++outcome_.AlreadyThere;
    }
    if (change.NewCategory && there->Rec.Kind != after_kind) {
      if (there->Rec.Kind == change.Category) {
        Effect(Message(CoreMessage::kPatchCategoryChanged,
                       {{"before", change.Category}, {"after", after_kind}}));
        there->Rec.Kind = after_kind;
        any = true;
      }
    }
    // A patch that gives WholeBefore must give WholeAfter as well, since ChangeWhole reads both.
    // Lines are looked at only when there is no whole content.
    if (change.WholeBefore) {
      DBE_RETURN_IF_ERROR(ChangeWhole(change, *there));
    } else if (!change.Lines.empty()) {
      DBE_RETURN_IF_ERROR(ChangeLines(change, *there));
    }
    // The move does not depend on the content: a record whose lines were left as they are still
    // goes to its new number.
    if (change.Record) {
      there->MoveTo = *change.Record;
      (void)any;
    }
    return Status::Ok();
  }

  Status ChangeWhole(const PatchChange& change, Work& there) {
    // The finished state is tested before the old one, so a patch applied a second time counts as
    // already there and not as a conflict.
    if (HoldsContent(there, *change.WholeAfter)) {
      ++outcome_.AlreadyThere;
      return Status::Ok();
    }
    if (!HoldsContent(there, *change.WholeBefore) &&
        !Conflict(CoreMessage::kConflictBytes, CoreMessage::kConflictAsPatchHadThem,
                  CoreMessage::kConflictPatchBytes, CoreMessage::kConflictChangedSince)) {
      return Status::Ok();
    }
    Effect(Message(CoreMessage::kPatchBytesReplaced));
    return ContentOf(*change.WholeAfter, &there);
  }

  // Goes over the lines twice. The first pass finds out whether the record already is as the patch
  // makes it; the second decides line by line and collects the changes, which are then made
  // together. Until then the fields stay untouched, so places and indexes refer to the record as
  // it was.
  Status ChangeLines(const PatchChange& change, Work& there) {
    if (!Load(there)) {
      // Without fields there are no lines to change, so the conflict is only listed, whatever side
      // is preferred.
      Conflict(CoreMessage::kConflictRecord, CoreMessage::kConflictWholeFields,
               CoreMessage::kConflictChangedLines, CoreMessage::kConflictNotWholeFields);
      return Status::Ok();
    }
    std::vector<TData>& fields = there.Fields.Fields;
    // A line by its Id and place, as the record stands before this change
    // (a record holds a few dozen lines: a scan does).
    const auto line_of = [&](std::uint32_t id, std::size_t place) -> const TData* {
      for (const TData& field : fields) {
        // The place is counted down only at fields of this Id, because && stops before it for
        // others. With place 1 the first match brings it to 0 and the second is returned.
        if (field.Id == id && place-- == 0) return &field;
      }
      return nullptr;
    };
    const auto index_of = [&](const TData* field) {
      // The pointer must come from line_of, and holds only while the vector is unchanged.
      return static_cast<std::size_t>(field - fields.data());
    };
    // Every line already as the patch makes it: nothing to do. (A line the
    // patch removes has a place beyond the lines of its field left after it.)
    bool made = true;
    for (const PatchLine& line : change.Lines) {
      const TData* ours = line_of(line.Id, line.Place);
      if (line.What == FieldLineChange::Kind::kRemoved) {
        TData before;
        DBE_RETURN_IF_ERROR(FieldOf(line.Id, *line.Before, &before));
        // After a removal the next line of the same Id moves into its place. If the patch removed
        // the first of two lines, the second now stands at place 0 with other bytes, which also
        // counts as done.
        made = made && (ours == nullptr || ours->Bytes != before.Bytes);
      } else {
        TData after;
        DBE_RETURN_IF_ERROR(FieldOf(line.Id, *line.After, &after));
        made = made && ours != nullptr && ours->Bytes == after.Bytes;
      }
    }
    if (made) {
      outcome_.AlreadyThere += change.Lines.size();
      return Status::Ok();
    }
    std::vector<PlacedFieldLineChange> placed;
    for (const PatchLine& line : change.Lines) {
      const Message name = FieldLabel(line.Id);
      TData before, after;
      if (line.Before) DBE_RETURN_IF_ERROR(FieldOf(line.Id, *line.Before, &before));
      if (line.After) DBE_RETURN_IF_ERROR(FieldOf(line.Id, *line.After, &after));
      const TData* ours = line_of(line.Id, line.Place);
      const Message before_text = ShownValue(line.Before);
      const Message after_text = ShownValue(line.After);
      const Message ours_text = ShownValue(ours);
      switch (line.What) {
        case FieldLineChange::Kind::kChanged:
          // The new value is looked for first, then a missing line, then the old value. Only a
          // line that is there with some third value leaves the decision to the preferred side.
          if (ours != nullptr && ours->Bytes == after.Bytes) {
            ++outcome_.AlreadyThere;
          } else if (ours == nullptr) {
            // There is no line to put the value in, so the conflict is listed and nothing is
            // placed.
            Conflict(name, before_text, after_text, ours_text);
          } else if (ours->Bytes == before.Bytes ||
                     Conflict(name, before_text, after_text, ours_text)) {
            Effect(Message(CoreMessage::kPatchLineChanged,
                           {{"field", name}, {"before", ours_text}, {"after", after_text}}));
            placed.push_back({FieldLineChange::Kind::kChanged, index_of(ours), std::move(after)});
          }
          break;
        case FieldLineChange::Kind::kRemoved:
          if (ours == nullptr) {
            ++outcome_.AlreadyThere;
          } else if (ours->Bytes == before.Bytes ||
                     Conflict(name, before_text, after_text, ours_text)) {
            Effect(
                Message(CoreMessage::kPatchLineRemoved, {{"field", name}, {"value", ours_text}}));
            placed.push_back({FieldLineChange::Kind::kRemoved, index_of(ours), {}});
          }
          break;
        case FieldLineChange::Kind::kAdded:
          // Only the same value at the same place counts as there already. A different line at
          // that place is no conflict: it stays, and the new one is inserted as well.
          if (ours != nullptr && ours->Bytes == after.Bytes) {
            ++outcome_.AlreadyThere;
          } else {
            Effect(Message(CoreMessage::kPatchLineAdded, {{"field", name}, {"value", after_text}}));
            placed.push_back({FieldLineChange::Kind::kAdded, line.At, std::move(after)});
          }
          break;
      }
    }
    // Edited stays false when no line is changed, so Finish keeps the record's own bytes.
    if (placed.empty()) return Status::Ok();
    ApplyFieldChanges(fields, std::move(placed));
    there.Edited = true;
    return Status::Ok();
  }

  // Removed records go; records moved or added go in at their places in
  // ascending order, so that the records kept keep their order.
  void Reorder() {
    // A patch of values only moves nothing: the records stay as they are.
    const bool moved = std::any_of(works_.begin(), works_.end(), [](const Work& work) {
      return work.Removed || work.MoveTo.has_value();
    });
    if (!moved && added_.empty()) return;
    std::vector<Work> kept, movers = std::move(added_);
    added_.clear();
    kept.reserve(works_.size());
    for (Work& work : works_) {
      if (work.Removed) continue;
      if (work.MoveTo) {
        movers.push_back(std::move(work));
      } else {
        kept.push_back(std::move(work));
      }
    }
    // Records asking for the same number keep their order, with the added ones ahead of the moved
    // ones. Each mover has a number: Add sets it for new records, and the others were picked by
    // it.
    std::stable_sort(movers.begin(), movers.end(),
                     [](const Work& a, const Work& b) { return *a.MoveTo < *b.MoveTo; });
    if (!movers.empty()) {
      std::vector<Work> merged;
      merged.reserve(kept.size() + movers.size());
      std::size_t k = 0;
      for (Work& mover : movers) {
        // Kept records fill the places below each mover's number. With A, B, C, D kept, X for 1
        // and Y for 3, the result is A, X, B, Y, C, D. When the kept records run out first, the
        // mover goes in at the end so far.
        while (k < kept.size() && merged.size() < *mover.MoveTo)
          merged.push_back(std::move(kept[k++]));
        // Cleared so that the next patch does not move the record again.
        mover.MoveTo.reset();
        merged.push_back(std::move(mover));
      }
      while (k < kept.size()) merged.push_back(std::move(kept[k++]));
      kept = std::move(merged);
    }
    // From here on the positions in names_ are out of date until the next Apply sorts them anew.
    works_ = std::move(kept);
  }

  const bool texts_;
  const TGXFieldList& fields_;
  const MemoryImage& image_;
  // The records before the patches, which From points into; they are not changed here.
  const TRecs& recs_;
  const PreferSide prefer_;
  PatchOutcome& outcome_;
  // The records as the patches so far have left them, in table order.
  std::vector<Work> works_;
  std::vector<Work> added_;
  std::vector<Named> names_;
  Message label_;
};

}  // namespace

Status PlanPatches(const DataBase& db, const std::vector<Patch>& patches, PreferSide prefer,
                   PatchOutcome* outcome) {
  *outcome = PatchOutcome();
  // This has to come before the patchers are made, because their constructor dereferences the
  // images.
  if (!db.DatImage || !db.QuestImage) return Status::Error(Message(CoreMessage::kPatchNoDataBase));
  // Both patchers write to the same outcome, so for each patch the effects and conflicts of
  // objects are listed ahead of those of text records.
  TablePatcher objects(db, false, prefer, outcome);
  TablePatcher texts(db, true, prefer, outcome);
  for (const Patch& patch : patches) {
    DBE_RETURN_IF_ERROR(objects.Apply(patch));
    DBE_RETURN_IF_ERROR(texts.Apply(patch));
  }
  // Both results are taken before they are joined; calling Finish inside the || would skip the
  // texts whenever an object had changed, and leave their plan empty.
  const bool objects_changed = objects.Finish(&outcome->Plan.Objects);
  const bool texts_changed = texts.Finish(&outcome->Plan.Texts);
  outcome->Changed = objects_changed || texts_changed;
  return Status::Ok();
}

}  // namespace dbe
