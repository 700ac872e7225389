/*
 * Splits a query's column list into parallel lists of names and of types, so that index i refers
 * to the same column in both.
 */
#include "dataset/ResultColumn.h"

namespace r209 {

QStringList ResultColumn::names(const QList<ResultColumn> &columns)
{
    QStringList names;
    for (const ResultColumn &column : columns)
        names.append(column.name);
    return names;
}

QList<QMetaType> ResultColumn::types(const QList<ResultColumn> &columns)
{
    QList<QMetaType> types;
    for (const ResultColumn &column : columns)
        types.append(column.type);
    return types;
}

} // namespace r209
