#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace r209 {

// One value for a named placeholder of a statement, as the data set readers
// take it. A placeholder the statement does not use is ignored; a placeholder
// without a binding reads as null.
struct StatementBinding
{
    QString name; // ":NAME", as written in the statement
    QVariant value;

    // True when the value is sent as NULL, as Qt's drivers send it: a null
    // variant, or a null string, byte array, date or date-time in it (Qt 6
    // no longer counts those as null variants).
    bool isNull() const
    {
        if (value.isNull())
            return true;
        switch (value.metaType().id()) {
        case QMetaType::QString:
            return value.toString().isNull();
        case QMetaType::QByteArray:
            return value.toByteArray().isNull();
        case QMetaType::QDate:
            return value.toDate().isNull();
        case QMetaType::QDateTime:
            return value.toDateTime().isNull();
        default:
            return false;
        }
    }
};

} // namespace r209
