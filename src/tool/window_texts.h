// Texts of the editor window that the tool prints as the window shows them,
// in UTF-8: `show` and `diff` stand them where an object has no game text,
// as data, not as messages of the tool.
#pragma once

#include <string_view>

namespace dbe {

inline constexpr std::string_view kNoGameNameText = "Нет игрового имени";
inline constexpr std::string_view kNoGameDescriptionText = "Нет игрового описания";

}  // namespace dbe
