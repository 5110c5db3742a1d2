/*
 * Checks which name FreeCopyName offers for a copy, given the object and text record names already
 * taken in a small index.
 */
#include "catalogue/copy_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "small_index.h"

namespace dbe {
namespace {

using namespace dbe::testing;

std::string W(std::string_view utf8) { return Utf8ToCp1251(utf8); }

struct Case {
  const char* what;
  std::vector<std::string> objects;  // UTF-8
  std::vector<std::string> texts;
  std::string name;
  std::string offered;
};

TEST(FreeCopyNameTest, OffersTheFirstFreeNumber) {
  // At 32 characters there is no room for a number, so two are cut: 30 of x and " 2" make 32
  // again.
  const std::string long_name(32, 'x');
  const Case cases[] = {
      {"the first copy", {"Лазер"}, {}, "Лазер", "Лазер 2"},
      {"numbers taken", {"Лазер", "Лазер 2", "Лазер 3"}, {}, "Лазер", "Лазер 4"},
      {"a gap is filled", {"Лазер", "Лазер 3"}, {}, "Лазер", "Лазер 2"},
      {"a copy of a copy counts on", {"Лазер", "Лазер 2"}, {}, "Лазер 2", "Лазер 3"},
      {"a text record's name is taken too", {"Лазер"}, {"Лазер 2"}, "Лазер", "Лазер 3"},
      {"other names that look alike", {"Лазер", "Лазер 2x", "Лазер2"}, {}, "Лазер", "Лазер 2"},
      {"a long name is cut for its number",
       {long_name},
       {},
       long_name,
       std::string(30, 'x') + " 2"},
      {"a name of a number alone", {"7"}, {}, "7", "7 2"},
  };
  // The names are written in UTF-8 and converted on the way in, and the offer is converted back,
  // so that a failure prints readable text.
  for (const Case& c : cases) {
    std::vector<Object> objects;
    for (const std::string& name : c.objects) objects.push_back({9, W(name)});
    std::vector<std::string> texts;
    for (const std::string& name : c.texts) texts.push_back(W(name));
    SmallIndex index(objects, texts);
    EXPECT_EQ(Cp1251ToUtf8(FreeCopyName(index.db(), W(c.name))), c.offered) << c.what;
  }
}

// Cut names may meet a name taken in full; the offer is still free.
TEST(FreeCopyNameTest, ACutNameThatIsTakenIsPassedOver) {
  // The name asked for is 31 of y and a z, 32 in all. Cut to 30 it would become the second
  // object's name with " 2", so the offer moves on to " 3".
  const std::string base(31, 'y');
  SmallIndex index({{9, base + "z"}, {9, std::string(30, 'y') + " 2"}}, {});
  const std::string offered = FreeCopyName(index.db(), base + "z");
  EXPECT_EQ(offered, std::string(30, 'y') + " 3");
}

}  // namespace
}  // namespace dbe
