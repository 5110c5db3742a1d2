/*
 * Checks the category table's captions, codes and order against a written-out list, and which
 * kinds LinkedKinds accepts.
 */
#include "catalogue/category_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace dbe {
namespace {

// Windows-1251 of a UTF-8 text of ASCII and the Russian letters А-я, Ё, ё.
std::string Cp1251(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      continue;
    }
    // Joins the two bytes of a Russian letter, taking the second with ++i. Л is D0 9B, which gives
    // 0x41B and so 0xC0 + 0x0B = 0xCB below.
    const unsigned code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
    if (code >= 0x410 && code <= 0x44F) {
      out += static_cast<char>(0xC0 + (code - 0x410));
    } else if (code == 0x401) {
      out += '\xA8';
    } else if (code == 0x451) {
      out += '\xB8';
    } else {
      ADD_FAILURE() << "no Windows-1251 letter for U+" << std::hex << code;
    }
  }
  return out;
}

TEST(CategoryTableTest, RowsInComboOrder) {
  const struct {
    const char* caption;
    std::uint32_t code;
  } expected[] = {
      {"Все", 0},      {"Оружие", 9},   {"Глайдеры", 6},      {"Оборудование", 14},
      {"Снаряды", 11}, {"Взрывы", 13},  {"Конфигурации", 10}, {"Организации", 15},
      {"Товары", 21},  {"Звуки", 19},   {"Музыка", 20},       {"Аномальные зоны", 22},
      {"Модели", 2},   {"Текстуры", 1},
  };
  // Has to stop the test on a mismatch, since the loop indexes both tables by the same row.
  ASSERT_EQ(std::size(expected), CategoryTable.size());
  for (std::size_t row = 0; row < CategoryTable.size(); ++row) {
    EXPECT_EQ(Cp1251(expected[row].caption), CategoryTable[row].Caption) << row;
    EXPECT_EQ(expected[row].code, CategoryTable[row].Code) << row;
  }
}

TEST(LinkedKindsTest, CodesWithTextRecords) {
  const std::uint32_t linked[] = {0, 6, 9, 11, 14, 15, 16, 21};
  for (std::uint32_t kind = 0; kind <= 40; ++kind) {
    const bool listed = std::find(std::begin(linked), std::end(linked), kind) != std::end(linked);
    // Beyond the listed kinds every code above 26 counts as linked: 26 itself must give false and
    // 27 true. The largest code is tried after the loop, to show that the rule has no upper end.
    EXPECT_EQ(listed || kind > 26, LinkedKinds(kind)) << kind;
  }
  EXPECT_TRUE(LinkedKinds(0xFFFFFFFFu));
}

}  // namespace
}  // namespace dbe
