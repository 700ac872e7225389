/*
 * Keeps a small table in memory and serves it through the RowSource interface; rows may be given
 * at construction or appended later.
 */
#pragma once

#include "reportengine/definition/RowSource.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// Rows typed in by a test: field names and one value list per row.
class TableRows : public r209::engine::RowSource
{
public:
    explicit TableRows(QStringList fields, QList<QVariantList> rows = {})
        : m_fields(std::move(fields)), m_rows(std::move(rows)) {}

    void append(const QVariantList &row) { m_rows.append(row); }

    int fieldCount() const override { return int(m_fields.size()); }
    QString fieldName(int field) const override { return m_fields.at(field); }
    qsizetype rowCount() const override { return m_rows.size(); }
    // The row must exist, but a row shorter than the field list yields an invalid QVariant for its
    // missing fields.
    QVariant value(qsizetype row, int field) const override { return m_rows.at(row).value(field); }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};
