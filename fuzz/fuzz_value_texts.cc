// Value texts as a user may type them, and value bytes as a file may hold
// them: parsing never fails or overflows, the text forms keep their
// promises, and a field stored again without its text gets the bytes that
// storing its text gives.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "catalogue/float_text.h"
#include "catalogue/int_text.h"
#include "catalogue/value_forms.h"
#include "support/fuzz_check.h"

namespace {

// A dictionary of a field of each value type, 0 to 3 (3 has no form).
const dbe::TGXFieldList& Dictionary() {
  static const dbe::TGXFieldList list = [] {
    dbe::TGXFieldList made;
    for (std::uint32_t type = 0; type < 4; ++type) {
      dbe::TFieldDesc desc;
      desc.Name[0] = static_cast<std::uint8_t>('A' + type);
      desc.ValueType = type;
      made.Items.push_back(desc);
    }
    return made;
  }();
  return list;
}

// The input's bytes as the value of a field of each Id, and one the
// dictionary does not describe.
void CheckStoredAgain(const std::uint8_t* data, std::size_t size) {
  for (std::uint32_t id = 0; id <= 4; ++id) {
    dbe::TData field;
    field.Id = id;
    field.Bytes.assign(data, data + size);
    field.Size = static_cast<std::uint32_t>(size);
    const dbe::FieldView view{id, {data, size}};
    std::vector<std::uint8_t> again(dbe::ValueAgainRoom(view));
    again.resize(dbe::WriteValueAgain(view, Dictionary(), again.data()));
    dbe::StoreLineValue(field, dbe::FieldValueText(field, Dictionary()), Dictionary());
    FUZZ_CHECK(again == field.Bytes, "a field stored again differs from its text stored");
    const dbe::ValueAgain change = again.size() != size ? dbe::ValueAgain::kResized
                                   : std::equal(again.begin(), again.end(), data)
                                       ? dbe::ValueAgain::kSame
                                       : dbe::ValueAgain::kSameSize;
    FUZZ_CHECK(dbe::ValueAgainOf(view, Dictionary()) == change,
               "what storing again does to a field is not what ValueAgainOf says");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dbe;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)ParseIntValue(text);
  const float parsed = ParseFloatValue(text);
  if (IsValidFloatText(text)) FUZZ_CHECK(parsed == parsed, "a valid text gave a not-a-number");

  CheckStoredAgain(data, size);

  if (size >= 4) {
    std::uint32_t bits;
    std::memcpy(&bits, data, 4);
    const std::string integer = FormatIntValue(bits);
    FUZZ_CHECK(static_cast<std::uint32_t>(ParseIntValue(integer)) == bits,
               "an integer text does not read back");
    float value;
    std::memcpy(&value, data, 4);
    const std::string shown = FormatFloatValue(value);
    FUZZ_CHECK(shown.size() >= 10, "a float text shorter than 10 characters");
    const float again = ParseFloatValue(shown);
    FUZZ_CHECK(again == again, "a float text reads back as a not-a-number");
    FUZZ_CHECK(
        std::bit_cast<std::uint32_t>(FloatValueAgain(value)) == std::bit_cast<std::uint32_t>(again),
        "a float stored again differs from its text read back");
    // Whole numbers below 2^24 are exact in a float and in its text.
    if (value < 16777216.0f && value > -16777216.0f &&
        value == static_cast<float>(static_cast<std::int32_t>(value))) {
      FUZZ_CHECK(again == value, "a whole number does not read back");
    }
  }
  return 0;
}
