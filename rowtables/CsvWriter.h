#pragma once

#include "base/Progress.h"

#include <QStringList>
#include <QVariant>

class QIODevice;

namespace r209::engine {
class RowSource;
}

namespace r209::exports {

// Rows as CSV (RFC 4180, UTF-8, CR LF line ends): a header line with the
// field names, then one line per row. Values in forms any program reads
// back alike: dates as "yyyy-MM-dd HH:mm:ss", numbers with a full stop and
// no grouping, empty values as empty fields, texts as CellText writes
// them (never read as formulas).
class CsvWriter
{
public:
    // False when `progress` cancelled; throws r209::Error when a field is
    // missing or `out` refuses a write.
    static bool write(QIODevice &out, const engine::RowSource &rows, const QStringList &fields,
                      const Progress &progress = {});

    static QString valueText(const QVariant &value);
    // Quoted when it holds a comma, quote or line break, quotes doubled.
    static QString field(const QString &text);
};

} // namespace r209::exports
