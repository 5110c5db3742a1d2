#include "catalogue/text_links.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "catalogue/category_table.h"
#include "small_index.h"

namespace dbe {
namespace {

using testing::SmallIndex;
using Links = std::vector<std::uint32_t>;
constexpr std::uint32_t kNone = kNoRecord;

const std::string kFullName = "Thirty-two bytes of one long nam";  // no NUL

TEST(BuildTextLinksTest, LinksObjectsOfLinkedKindsByName) {
  SmallIndex index(
      {
          {9, "Laser"},                          // 0
          {9, "laser"},                          // 1: letter case counts
          {19, "Laser"},                         // 2: sounds have no text record
          {27, "Probe"},                         // 3: every code above 26 is linked
          {26, "Probe"},                         // 4
          {0, "Probe"},                          // 5
          {9, "Missing"},                        // 6
          {11, ""},                              // 7: empty names match too
          {14, kFullName},                       // 8
          {15, std::string("Laser\0junk", 10)},  // 9: only the name counts
          {16, "Laser "},                        // 10: nothing is trimmed
      },
      {
          "Probe",                               // 0
          "Laser",                               // 1
          std::string("Laser\0other junk", 16),  // 2: the same name again
          "",                                    // 3
          "laser",                               // 4
          "",                                    // 5
          kFullName,                             // 6
      });
  BuildTextLinks(index.db());
  EXPECT_EQ(Links({1, 4, kNone, 0, kNone, 0, kNone, 3, 6, 1, kNone}), index.db().TextLink);
}

TEST(BuildTextLinksTest, NoTextRecordsLinkNothing) {
  SmallIndex index({{9, "Laser"}, {0, ""}}, {});
  BuildTextLinks(index.db());
  EXPECT_EQ(Links({kNone, kNone}), index.db().TextLink);
}

TEST(BuildTextLinksTest, EmptyIndexDoesNothing) {
  SmallIndex index({}, {"Laser"});
  BuildTextLinks(index.db());
  EXPECT_TRUE(index.db().TextLink.empty());
}

// Whatever length TextLink had, it comes back one entry per object.
TEST(BuildTextLinksTest, GivesEveryObjectOneEntry) {
  SmallIndex index({{9, "A"}, {9, "B"}, {9, "C"}}, {"C", "B", "A"});
  index.db().QuestRecs.pop_back();  // "A" has no text record now
  index.db().TextLink.resize(5, 0x5A5A5A5Au);
  BuildTextLinks(index.db());
  EXPECT_EQ(Links({kNone, 1, 0}), index.db().TextLink);

  index.db().QuestRecs.push_back(testing::RecNamed(0, "A"));
  index.db().TextLink.resize(1);
  BuildTextLinks(index.db());
  EXPECT_EQ(Links({2, 1, 0}), index.db().TextLink);

  index.db().Recs.resize(2);
  BuildTextLinks(index.db());
  EXPECT_EQ(Links({2, 1}), index.db().TextLink);
}

std::string NameText(const TRec& rec) { return std::string(dbe::NameText(rec.Name)); }

// Many records over few names (so that names repeat, and objects of every
// kind meet them), against the rule written out plainly: the lowest text
// record of the same name.
TEST(BuildTextLinksTest, AgreesWithTheLowestMatchOverManyRecords) {
  std::mt19937 random(99);
  const auto random_name = [&] {
    std::string name;
    const std::size_t length = random() % 33;
    for (std::size_t i = 0; i < length; ++i) name += "ab\xE0 "[random() % 4];
    if (length < 32 && random() % 4 == 0) name += std::string(1, '\0') + "tail";
    return name.substr(0, 32);
  };
  std::vector<testing::Object> objects;
  std::vector<std::string> texts;
  for (int i = 0; i < 30000; ++i)
    objects.push_back({static_cast<std::uint32_t>(random() % 40), random_name()});
  for (int j = 0; j < 20000; ++j) texts.push_back(random_name());
  SmallIndex index(objects, texts);
  BuildTextLinks(index.db());

  std::map<std::string, std::uint32_t> lowest;
  for (std::uint32_t j = 0; j < index.db().QuestCount(); ++j) {
    lowest.emplace(NameText(index.db().QuestRecs[j]), j);
  }
  int linked = 0;
  for (std::uint32_t i = 0; i < index.db().RecCount(); ++i) {
    const TRec& rec = index.db().Recs[i];
    std::uint32_t expected = kNone;
    if (LinkedKinds(rec.Kind)) {
      const auto found = lowest.find(NameText(rec));
      if (found != lowest.end()) expected = found->second;
    }
    linked += expected != kNone;
    ASSERT_EQ(expected, index.db().TextLink[i]) << "object " << i;
  }
  EXPECT_GT(linked, 1000);
}

}  // namespace
}  // namespace dbe
