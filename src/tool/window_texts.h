// Texts of the editor window that the tool shows in the same situations,
// in UTF-8.
#pragma once

#include <string_view>

namespace dbe {

inline constexpr std::string_view kNoGameNameText = "Нет игрового имени";
inline constexpr std::string_view kNoGameDescriptionText = "Нет игрового описания";
inline constexpr std::string_view kDataSavedText = "Данные сохранены";
inline constexpr std::string_view kRollbackNotCreatedText = "Откат не создан.";
inline constexpr std::string_view kRollbackNotRestoredText = "Данные не восстановлены с отката.";

}  // namespace dbe
