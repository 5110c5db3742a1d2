// Writing a loaded data base as JSON (the layout is in export_format.h).
#pragma once

#include "db/database.h"
#include "tool/output_sink.h"

namespace dbe {

Status WriteJsonExport(DataBase& db, OutputSink& sink);

}  // namespace dbe
