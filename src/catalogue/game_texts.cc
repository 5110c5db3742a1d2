/*
 * Reads, overwrites and compares the two texts kept in a text record's fields. One scan serves
 * owned records and field views alike, while writing and comparing treat every matching field, so
 * a caller can ask HoldsGameTexts first and skip a WriteGameTexts that would change nothing.
 */
#include "catalogue/game_texts.h"

#include <algorithm>

#include "catalogue/value_forms.h"

namespace dbe {

namespace {

// The last Id 1 and the last Id 2 field's text, for either form of fields.
template <typename Field, typename Texts>
void FindGameTexts(const std::vector<Field>& fields, Texts* texts) {
  for (const Field& field : fields) {
    if (field.Id == kGameNameId) {
      texts->Name = TextValueText(field);
    } else if (field.Id == kGameDescriptionId) {
      texts->Description = TextValueText(field);
    }
  }
}

}  // namespace

GameTexts ReadGameTexts(const TGXObject& text_record) {
  GameTexts texts;
  FindGameTexts(text_record.Fields, &texts);
  return texts;
}

GameTextViews ReadGameTexts(const std::vector<FieldView>& fields) {
  GameTextViews texts;
  FindGameTexts(fields, &texts);
  return texts;
}

void WriteGameTexts(TGXObject& text_record, std::string_view name, std::string_view description) {
  for (TData& field : text_record.Fields) {
    if (field.Id == kGameNameId) {
      StoreTextValue(field, name);
    } else if (field.Id == kGameDescriptionId) {
      StoreTextValue(field, description);
    }
  }
}

bool HoldsGameTexts(const std::vector<FieldView>& fields, std::string_view name,
                    std::string_view description) {
  const auto holds = [](std::span<const std::uint8_t> bytes, std::string_view text) {
    // A text of 3 characters needs 4 bytes, the last one NUL. The size test comes first, so back()
    // is not reached on an empty span. The cast keeps bytes from 0x80 up equal where char is
    // signed.
    return bytes.size() == text.size() + 1 && bytes.back() == 0 &&
           std::equal(text.begin(), text.end(), bytes.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
  };
  for (const FieldView& field : fields) {
    if (field.Id == kGameNameId && !holds(field.Bytes, name)) return false;
    if (field.Id == kGameDescriptionId && !holds(field.Bytes, description)) return false;
  }
  // Also reached without an Id 1 or Id 2 field, since WriteGameTexts would add none.
  return true;
}

}  // namespace dbe
