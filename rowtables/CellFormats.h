#pragma once

#include <QString>

namespace r209::exports {

// The spreadsheet number formats the reports' tables give their kinds of
// columns, so that the same kind of value looks the same in every workbook.
struct CellFormats
{
    static inline const QString Whole = QStringLiteral("#,##0;-#,##0");
    static inline const QString Weight = QStringLiteral("#,##0.000;-#,##0.000");
    static inline const QString Day = QStringLiteral("dd/mm/yyyy");
    // Codes and numbers of documents: no thousands separator.
    static inline const QString Code = QStringLiteral("0");
};

} // namespace r209::exports
