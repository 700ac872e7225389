#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace r209 {

// A result column as a query declares it: its name and the type the data set
// holds its values as, whatever the driver gives (an invalid type leaves the
// driver's). A query keeps its columns in one list, in the select list's order.
struct ResultColumn
{
    QString name;
    QMetaType type;

    static QStringList names(const QList<ResultColumn> &columns);
    // The types by position, as the data set readers take them.
    static QList<QMetaType> types(const QList<ResultColumn> &columns);
};

} // namespace r209
