// Reading the JSON form of a data base (export_format.h) into a DataBase.
#pragma once

#include <string_view>

#include "db/database.h"

namespace dbe {

// Builds both images packed in the order of the file, and both indexes,
// from the JSON text; db.FieldList must hold the folder's dictionary, which
// gives the value types. On any error (its message is UTF-8 and names the
// line and column, the record and the field) db is left as it was. A large
// text is read by two threads where there are two cores.
Status ReadJsonImport(std::string_view json, DataBase& db);

}  // namespace dbe
