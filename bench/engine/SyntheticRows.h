#pragma once

#include "reportengine/definition/RowSource.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// A month of shipments of a large plant, made up the way the report query
// delivers them: sorted by order, SIF and product, lot entries already
// grouped and summed, QUEBRA_PRODUTO numbering each group's rows. Values
// are kept flat, one QVariant per cell, as an in-memory result holds them.
class SyntheticRows : public r209::engine::RowSource
{
public:
    struct Shape
    {
        int orders = 3000;
        quint32 seed = 209;
        // When above 0, the first row's product has a description of this
        // many characters of words on every row it is on (a description
        // pasted from a document).
        qsizetype longDescription = 0;
    };

    explicit SyntheticRows(const Shape &shape);

    int fieldCount() const override { return int(m_fields.size()); }
    QString fieldName(int field) const override { return m_fields.at(field); }
    qsizetype rowCount() const override { return m_values.size() / m_fields.size(); }
    QVariant value(qsizetype row, int field) const override { return m_values.at(row * m_fields.size() + field); }

    // How many lot entries the grouped rows stand for.
    qsizetype lotEntries() const { return m_lotEntries; }

private:
    QStringList m_fields;
    QList<QVariant> m_values;
    qsizetype m_lotEntries = 0;
};
