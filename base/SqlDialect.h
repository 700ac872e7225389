#pragma once

#include <QString>

namespace r209 {

// The database dialects the library can speak. Statements are kept once, or
// per dialect where the dialects differ (see session/SqlCatalog.h); the text
// logic that writes statements itself takes the dialect to write for.
enum class SqlDialect {
    Sqlite,
    PostgreSql,
};

} // namespace r209
