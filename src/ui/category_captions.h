// The captions of the category rows (CategoryTable), in the window's language.
#pragma once

#include <QString>
#include <cstddef>

namespace dbe {

// The caption of CategoryTable's row `row`.
QString CategoryCaption(std::size_t row);

}  // namespace dbe
