// The rows of the category combo box and the category code each selects, and
// the categories whose objects have text records in quest.dat.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dbe {

struct CategoryRow {
  std::string_view Caption;  // Windows-1251
  std::uint32_t Code;        // 0: all categories
};

inline constexpr std::uint32_t kAllCategories = 0;
inline constexpr std::size_t kCategoryRowCount = 14;

// Captions in Windows-1251 bytes; the Russian text stands beside each.
inline constexpr std::array<CategoryRow, kCategoryRowCount> CategoryTable = {{
    {"\xC2\xF1\xE5", kAllCategories},                          // Все
    {"\xCE\xF0\xF3\xE6\xE8\xE5", 9},                           // Оружие
    {"\xC3\xEB\xE0\xE9\xE4\xE5\xF0\xFB", 6},                   // Глайдеры
    {"\xCE\xE1\xEE\xF0\xF3\xE4\xEE\xE2\xE0\xED\xE8\xE5", 14},  // Оборудование
    {"\xD1\xED\xE0\xF0\xFF\xE4\xFB", 11},                      // Снаряды
    {"\xC2\xE7\xF0\xFB\xE2\xFB", 13},                          // Взрывы
    {"\xCA\xEE\xED\xF4\xE8\xE3\xF3\xF0\xE0\xF6\xE8\xE8", 10},  // Конфигурации
    {"\xCE\xF0\xE3\xE0\xED\xE8\xE7\xE0\xF6\xE8\xE8", 15},      // Организации
    {"\xD2\xEE\xE2\xE0\xF0\xFB", 21},                          // Товары
    {"\xC7\xE2\xF3\xEA\xE8", 19},                              // Звуки
    {"\xCC\xF3\xE7\xFB\xEA\xE0", 20},                          // Музыка
    {"\xC0\xED\xEE\xEC\xE0\xEB\xFC\xED\xFB\xE5\x20\xE7\xEE\xED\xFB", 22},  // Аномальные зоны
    {"\xCC\xEE\xE4\xE5\xEB\xE8", 2},                                       // Модели
    {"\xD2\xE5\xEA\xF1\xF2\xF3\xF0\xFB", 1},                               // Текстуры
}};

// True for the category codes whose objects have text records: 0, 6, 9, 11,
// 14, 15, 16, 21 and every code above 26.
constexpr bool LinkedKinds(std::uint32_t kind) {
  switch (kind) {
    case 0:
    case 6:
    case 9:
    case 11:
    case 14:
    case 15:
    case 16:
    case 21:
      return true;
    default:
      return kind > 26;
  }
}

}  // namespace dbe
