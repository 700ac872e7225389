#pragma once

#include "base/SqlDialect.h"

#include <QString>

namespace r209 {

// The SQL that the search dialogs write around a caller's statement where
// the dialects differ. SQLite takes an unnamed inline view; PostgreSQL 15
// wants a name for the view, tells empty texts from nulls, and has no Upper,
// Lower or LIKE for numbers.
class SearchSql
{
public:
    // The line that closes the inline view of the single-selection dialog.
    static QString inlineViewEnd(SqlDialect dialect);
    // "ORDER BY" the quoted field, ascending, empty values (nulls; on the
    // server also empty texts) last.
    static QString ordering(SqlDialect dialect, const QString &field);
    // `quotedField` as text, for Upper, Lower and LIKE on a field that holds
    // numbers.
    static QString asText(SqlDialect dialect, const QString &quotedField);
};

} // namespace r209
