/*
 * Checks listing the index by category code and by a piece of the name. A filter writes the
 * matching row numbers into the front of ViewIndex and returns their count, and index.Rows(count)
 * reads that many back for comparison. Each call overwrites the previous list, so Rows must be
 * called before the next filter. The last test shortens first the row map and then the records, to
 * show that both bound the result.
 */
#include "catalogue/entry_filters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "small_index.h"

namespace dbe {
namespace {

using testing::SmallIndex;
using Rows = std::vector<std::uint32_t>;

const std::string kFullName = "Thirty-two bytes of one long nam";  // no NUL
const std::string kRocket = "\xD0\xE0\xEA\xE5\xF2\xE0";            // "Ракета"

// Expected lists refer to the row numbers on the right, so a new row belongs at the end. It also
// joins the results for code 0 and for the empty text.
SmallIndex Catalogue() {
  return SmallIndex(
      {
          {9, "Laser"},                           // 0
          {6, "Glider"},                          // 1
          {9, "laser cannon"},                    // 2
          {0, "Laser of no category"},            // 3
          {19, "Laser sound"},                    // 4
          {9, ""},                                // 5
          {11, kRocket},                          // 6
          {27, kFullName},                        // 7
          {9, std::string("Hidden\0Laser", 12)},  // 8: bytes after the NUL are no name
          {0xFFFFFFFFu, "Big category"},          // 9
      },
      {});
}

TEST(FilterByCategoryTest, ListsTheObjectsOfOneCode) {
  SmallIndex index = Catalogue();
  const struct {
    std::uint32_t code;
    Rows rows;
  } cases[] = {
      {9, {0, 2, 5, 8}},
      {6, {1}},
      {19, {4}},
      {27, {7}},
      {0xFFFFFFFFu, {9}},
      {14, {}},
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},  // all categories, category 0 included
  };
  for (const auto& c : cases) {
    const std::uint32_t count = FilterByCategory(index.db(), c.code);
    EXPECT_EQ(c.rows, index.Rows(count)) << c.code;
  }
}

TEST(SearchByNameTest, FindsTheTextAnywhereInTheName) {
  SmallIndex index = Catalogue();
  const struct {
    std::string text;
    Rows rows;
  } cases[] = {
      {"Laser", {0, 3, 4}},  // letter case counts
      {"laser", {2}},         {"aser", {0, 2, 3, 4}},
      {" ", {2, 3, 4, 7, 9}}, {"r ", {2, 3, 4}},
      {"\xE0\xEA", {6}},  // Cyrillic bytes compare as bytes
      {"\xC0\xCA", {}},   // and so with their case
      {"long nam", {7}},  // a 32-byte name is searched to its end
      {kFullName, {7}},       {kFullName + "e", {}},
      {"Hidden", {8}},        {std::string("Hidden\0", 7), {}},
      {"None such", {}},      {"", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  // "Laser" leaves out row 8, whose name ends after "Hidden". The seven bytes "Hidden\0" miss it
  // too, as the name has only six.
  for (const auto& c : cases) {
    const std::uint32_t count = SearchByName(index.db(), c.text);
    EXPECT_EQ(c.rows, index.Rows(count)) << '"' << c.text << '"';
  }
}

TEST(EntryFiltersTest, WhicheverRanLastDecides) {
  SmallIndex index = Catalogue();
  // Row 6 has category 11, so if the next filter narrowed this result, code 9 would list nothing.
  EXPECT_EQ(Rows({6}), index.Rows(SearchByName(index.db(), kRocket)));
  // Choosing the weapons after a search lists all weapons.
  EXPECT_EQ(Rows({0, 2, 5, 8}), index.Rows(FilterByCategory(index.db(), 9)));
  EXPECT_EQ(Rows({2}), index.Rows(SearchByName(index.db(), "cannon")));
}

TEST(EntryFiltersTest, EmptyIndexListsNothing) {
  SmallIndex index({}, {});
  EXPECT_EQ(0u, FilterByCategory(index.db(), 0));
  EXPECT_EQ(0u, FilterByCategory(index.db(), 9));
  EXPECT_EQ(0u, SearchByName(index.db(), ""));
  EXPECT_EQ(0u, SearchByName(index.db(), "Laser"));
}

TEST(EntryFiltersTest, StaysInsideARowMapShorterThanTheIndex) {
  SmallIndex index = Catalogue();
  EXPECT_EQ(10u, FilterByCategory(index.db(), 0));
  EXPECT_EQ(Rows({0, 2, 5, 8}), index.Rows(FilterByCategory(index.db(), 9)));
  EXPECT_EQ(Rows({0, 3, 4}), index.Rows(SearchByName(index.db(), "Laser")));

  // The map's length limits the matches listed, not the rows looked at: "aser" fits rows 0, 2, 3
  // and 4, and the list stops after 0, 2, 3.
  index.db().ViewIndex.resize(3);
  EXPECT_EQ(3u, FilterByCategory(index.db(), 0));
  EXPECT_EQ(Rows({0, 2, 5}), index.Rows(FilterByCategory(index.db(), 9)));
  EXPECT_EQ(Rows({0, 3, 4}), index.Rows(SearchByName(index.db(), "Laser")));
  EXPECT_EQ(Rows({0, 2, 3}), index.Rows(SearchByName(index.db(), "aser")));
  EXPECT_EQ(3u, index.db().ViewIndex.size());

  // Now the records are the shorter side, two against a map of three, so row 2 is no longer
  // reached.
  index.db().Recs.resize(2);
  EXPECT_EQ(Rows({0}), index.Rows(FilterByCategory(index.db(), 9)));
  EXPECT_EQ(Rows({0}), index.Rows(SearchByName(index.db(), "Laser")));
}

}  // namespace
}  // namespace dbe
