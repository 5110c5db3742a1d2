// The one crossing between the data base's Windows-1251 bytes and the
// widgets' Unicode text, over the core's codec (platform/cp1251.h), so that
// one table decides every byte wherever a text goes. Nothing else in the
// window converts the data base's text (the core's messages are UTF-8: see
// failure_text.h).
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace dbe {

QString FromCp1251(std::string_view bytes);

// The Windows-1251 bytes of the text, or nothing when one of its characters
// has no place in that code page (so that nothing is stored in its stead).
std::optional<std::string> ToCp1251(const QString& text);

}  // namespace dbe
