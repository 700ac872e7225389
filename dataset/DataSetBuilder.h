#pragma once

#include "dataset/MemoryDataSet.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <utility>

namespace r209 {

// Builds a MemoryDataSet column by column, then value by value in row order:
// what every reader of a query result fills, whichever way it reads the
// rows. It holds the one rule for a column's type: a type the caller
// declares for the column's position wins over the column's own type (the
// one the backend's type map rules give).
class DataSetBuilder
{
public:
    // `declaredTypes` by column position; an invalid type, or a position
    // past the list's end, declares nothing.
    explicit DataSetBuilder(const QList<QMetaType> &declaredTypes = {});

    // Adds the next column and returns the type its values arrive in.
    QMetaType addColumn(const QString &name, QMetaType ownType);
    int columnCount() const { return int(m_fields.size()); }
    QMetaType columnType(int column) const { return m_fields[column].type; }

    // The next value: the row's next column, or the first of the next row.
    void append(const QVariant &value) { m_values.append(value); }
    void append(QVariant &&value) { m_values.append(std::move(value)); }

    // The data set, active, with every column and value added; the builder
    // is left empty.
    MemoryDataSet finish();

private:
    QList<QMetaType> m_declaredTypes;
    QList<MemoryDataSet::Field> m_fields;
    QList<QVariant> m_values;
};

} // namespace r209
