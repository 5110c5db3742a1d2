/*
 * Turns the differences between two data bases into patch changes that carry names, places and
 * field values. One PatchMaker per table first numbers and counts the records by name, then
 * converts each difference: added and removed records with their content, changed ones line by
 * line where both sides read as whole fields, otherwise as two whole contents. Values go through
 * ValueOf, which tests each text by storing it again with StoreNewField.
 */
#include "catalogue/make_patch.h"

#include <unordered_map>

#include "catalogue/name_key.h"
#include "catalogue/value_forms.h"

namespace dbe {
namespace {

struct KeyHash {
  std::size_t operator()(const NameKey& key) const { return HashOfKey(key); }
};

// How many records of each name there are.
std::unordered_map<NameKey, std::uint32_t, KeyHash> CountsByName(const TRecs& recs) {
  std::unordered_map<NameKey, std::uint32_t, KeyHash> counts;
  counts.reserve(recs.size());
  for (const TRec& rec : recs) ++counts[KeyOfName(rec.Name)];
  return counts;
}

// Each record's place among the records of its name.
std::vector<std::uint32_t> PlacesByName(const TRecs& recs) {
  std::vector<std::uint32_t> places(recs.size());
  std::unordered_map<NameKey, std::uint32_t, KeyHash> seen;
  seen.reserve(recs.size());
  // A new key starts at 0, so records whose keys run A, B, A get the places 0, 0, 1.
  for (std::size_t i = 0; i < recs.size(); ++i) places[i] = seen[KeyOfName(recs[i].Name)]++;
  return places;
}

// Holds references into both data bases, so they must outlive it, and the image of the chosen
// table must be set in each. Members are initialised in declaration order: the places and counts
// are built from the table references declared above them.
class PatchMaker {
 public:
  PatchMaker(const DataBase& before, const DataBase& after, bool texts)
      : before_(before),
        after_(after),
        texts_(texts),
        before_recs_(texts ? before.QuestRecs : before.Recs),
        after_recs_(texts ? after.QuestRecs : after.Recs),
        before_image_(texts ? *before.QuestImage : *before.DatImage),
        after_image_(texts ? *after.QuestImage : *after.DatImage),
        before_places_(PlacesByName(before_recs_)),
        after_places_(PlacesByName(after_recs_)),
        before_counts_(CountsByName(before_recs_)) {}

  void Add(const TableDifferences& table, Patch* patch) {
    for (const RecordDifference& d : table.Records) patch->Changes.push_back(Change(d));
  }

 private:
  PatchChange Change(const RecordDifference& d) {
    PatchChange change;
    change.Text = texts_;
    if (d.Added()) {
      const TRec& rec = after_recs_[d.After];
      change.What = PatchChange::Kind::kAdded;
      Identify(rec, after_places_[d.After], &change);
      change.Record = d.After;
      change.Content = Content(after_image_, rec, after_.FieldList);
      return change;
    }
    const TRec& old = before_recs_[d.Before];
    // A removed or changed record is identified as it stood before; its new name, category or
    // position goes in separate fields.
    Identify(old, before_places_[d.Before], &change);
    if (d.Removed()) {
      change.What = PatchChange::Kind::kRemoved;
      // The counts come from the same table as this record, so at() finds its key; the record
      // itself is included.
      change.Namesakes = before_counts_.at(KeyOfName(old.Name));
      change.Content = Content(before_image_, old, before_.FieldList);
      return change;
    }
    const TRec& rec = after_recs_[d.After];
    // These flags are independent: one change can carry a new name, category and position
    // together, and ends here when the bytes are the same.
    if (d.Renamed) change.NewName = rec.Name;
    if (d.KindChanged) change.NewCategory = rec.Kind;
    if (d.Moved) change.Record = d.After;
    if (!d.BytesChanged) return change;
    // Lines that moved, or a record that is not whole fields, go as the
    // whole record before and after.
    TGXObject before_fields, after_fields;
    FieldComparison comparison;
    // The order matters: the comparison runs only once both records have been read whole, and its
    // result is used by the loop below.
    if (!ReadWholeFields(before_image_, old, &before_fields) ||
        !ReadWholeFields(after_image_, rec, &after_fields) ||
        (comparison = CompareFields(before_fields, after_fields)).OrderChanged) {
      change.WholeBefore = Content(before_image_, old, before_.FieldList);
      change.WholeAfter = Content(after_image_, rec, after_.FieldList);
      return change;
    }
    for (const FieldLineChange& c : comparison.Changes) {
      PatchLine line;
      line.What = c.What;
      line.Id = c.Id;
      line.Place = c.Place;
      // An added line has no index on the before side and a removed one none on the after side, so
      // each side is read only where it exists.
      if (c.What != FieldLineChange::Kind::kAdded) {
        line.Before = ValueOf(before_fields.Fields[c.Before], before_.FieldList, texts_);
      }
      if (c.What != FieldLineChange::Kind::kRemoved) {
        line.At = c.After;
        line.After = ValueOf(after_fields.Fields[c.After], after_.FieldList, texts_);
      }
      change.Lines.push_back(std::move(line));
    }
    return change;
  }

  static void Identify(const TRec& rec, std::uint32_t place, PatchChange* change) {
    change->Name = rec.Name;
    change->Place = place;
    change->Category = rec.Kind;
  }

  PatchContent Content(const MemoryImage& image, const TRec& rec, const TGXFieldList& fields) {
    PatchContent content;
    TGXObject object;
    if (!ReadWholeFields(image, rec, &object)) {
      const std::span<const std::uint8_t> bytes = RecordStretch(image, rec);
      content.Bytes.emplace(bytes.begin(), bytes.end());
      return content;
    }
    for (const TData& field : object.Fields) {
      content.Fields.push_back({field.Id, ValueOf(field, fields, texts_)});
    }
    return content;
  }

  const DataBase& before_;
  const DataBase& after_;
  const bool texts_;
  const TRecs& before_recs_;
  const TRecs& after_recs_;
  const MemoryImage& before_image_;
  const MemoryImage& after_image_;
  const std::vector<std::uint32_t> before_places_;
  const std::vector<std::uint32_t> after_places_;
  const std::unordered_map<NameKey, std::uint32_t, KeyHash> before_counts_;
};

}  // namespace

// Succeeds only if the walk ends without a stop reason exactly at the record's size. When it
// reaches byte 24 of a 20-byte record, the crossing field is not copied and the result is false.
// On failure the object is left without fields, not with a partial list.
bool ReadWholeFields(const MemoryImage& image, const TRec& rec, TGXObject* object) {
  object->Fields.clear();
  FieldWalk walk(image, rec.Offset, rec.Size);
  for (FieldView field; walk.Next(&field);) {
    if (walk.walked() > rec.Size) break;
    TData data;
    data.Id = field.Id;
    data.Size = static_cast<std::uint32_t>(field.Bytes.size());
    data.Bytes.assign(field.Bytes.begin(), field.Bytes.end());
    object->Fields.push_back(std::move(data));
  }
  if (walk.stop() == FieldWalk::Stop::kNone && walk.walked() == rec.Size) return true;
  object->Fields.clear();
  return false;
}

// Builds a field from its text alone. In a text record the value is text whatever the Id;
// elsewhere the field list decides. False means the form is raw bytes, which text cannot supply;
// the field then has its Id and no bytes.
bool StoreNewField(std::uint32_t id, std::string_view text, const TGXFieldList& fields,
                   bool text_record, TData* field) {
  field->Id = id;
  field->Bytes.clear();
  if (text_record) {
    StoreTextValue(*field, text);
  } else {
    switch (FormOfField(id, kNumberValueSize, fields)) {
      case ValueForm::kText:
        StoreTextValue(*field, text);
        break;
      case ValueForm::kInt:
      case ValueForm::kFloat:
        // StoreLineValue works on an existing field, so it is first given a zeroed value of a
        // number's size.
        field->Bytes.assign(kNumberValueSize, 0);
        field->Size = kNumberValueSize;
        StoreLineValue(*field, text, fields);
        break;
      case ValueForm::kBytes:
        field->Size = 0;
        return false;
    }
  }
  field->Size = static_cast<std::uint32_t>(field->Bytes.size());
  return true;
}

PatchValue ValueOf(const TData& field, const TGXFieldList& fields, bool text_record) {
  PatchValue value;
  value.Text = text_record ? TextValueText(field) : FieldValueText(field, fields);
  TData stored;
  // The raw bytes are kept whenever the text would not rebuild them exactly. A text value of 3
  // bytes with no NUL at its end, for example, would come back as 4 bytes.
  if (!StoreNewField(field.Id, value.Text, fields, text_record, &stored) ||
      stored.Bytes != field.Bytes) {
    value.Bytes = field.Bytes;
  }
  return value;
}

// The diff must have been made from these same two data bases, as its positions index their tables
// directly. Object changes come before text changes in the patch.
Patch MakePatch(const DataBase& before, const DataBase& after, const DataBaseDiff& diff) {
  Patch patch;
  PatchMaker(before, after, false).Add(diff.Objects, &patch);
  PatchMaker(before, after, true).Add(diff.Texts, &patch);
  return patch;
}

}  // namespace dbe
