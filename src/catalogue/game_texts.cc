#include "catalogue/game_texts.h"

#include "catalogue/value_forms.h"

namespace dbe {

GameTexts ReadGameTexts(const TGXObject& text_record) {
  GameTexts texts;
  for (const TData& field : text_record.Fields) {
    if (field.Id == kGameNameId) {
      texts.Name = TextValueText(field);
    } else if (field.Id == kGameDescriptionId) {
      texts.Description = TextValueText(field);
    }
  }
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

}  // namespace dbe
