// The in-game name and description of an object live in its text record of
// quest.dat, as the text values of the fields with Id 1 and Id 2. They are
// found by Id alone; the field dictionary is not consulted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/object_record.h"

namespace dbe {

inline constexpr std::uint32_t kGameNameId = 1;
inline constexpr std::uint32_t kGameDescriptionId = 2;

struct GameTexts {
  std::string Name;
  std::string Description;
};

// The texts of the last Id 1 and the last Id 2 field; empty when the record
// has no such field.
GameTexts ReadGameTexts(const TGXObject& text_record);

// The same of a text record's fields where they lie (ViewFields), for
// callers that go over many records and keep none of them.
struct GameTextViews {
  std::string_view Name;
  std::string_view Description;
};
GameTextViews ReadGameTexts(const std::vector<FieldView>& fields);

// Every Id 1 field becomes the name text and every Id 2 field the
// description text, each a text value with one NUL. No field is added, so a
// record without an Id 1 (or Id 2) field does not take the name (or the
// description) up; other fields stay as they are.
void WriteGameTexts(TGXObject& text_record, std::string_view name, std::string_view description);

// Whether WriteGameTexts leaves a text record of these fields (ViewFields)
// as it is: every Id 1 field holds the name and one NUL, every Id 2 field
// the description and one NUL. Most text records a bulk change writes back
// keep their texts.
bool HoldsGameTexts(const std::vector<FieldView>& fields, std::string_view name,
                    std::string_view description);

}  // namespace dbe
