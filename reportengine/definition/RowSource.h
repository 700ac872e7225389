#pragma once

#include <QString>
#include <QVariant>

namespace r209::engine {

// The rows a report reads, in print order. The engine reads each row once,
// from first to last, plus a bounded look-ahead inside the group being
// kept together; a source may be a query result held in memory or rows
// made up by a test.
class RowSource
{
public:
    virtual ~RowSource() = default;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int field) const = 0;
    virtual qsizetype rowCount() const = 0;
    // A null QVariant is an empty value. Doubles, QDateTime/QDate and
    // QString are the types the display formats understand.
    virtual QVariant value(qsizetype row, int field) const = 0;

    // The field's position, or -1. Names compare case-insensitively.
    int indexOf(const QString &name) const;
};

} // namespace r209::engine
