#pragma once

#include <QFlags>
#include <QList>
#include <QString>

namespace r209 {

// How a field takes part in the insert, update and delete statements that a
// provider generates when it posts edits of a data set.
enum class ProviderFlag {
    InUpdate = 0x1, // written by generated insert and update statements
    InWhere = 0x2,  // compared in the WHERE clause that finds the record again
    InKey = 0x4,    // part of the key that finds the record
    Hidden = 0x8,   // not sent to the client at all
};
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

struct FieldFlags
{
    QString name;
    ProviderFlags providerFlags = ProviderFlags(ProviderFlag::InUpdate) | ProviderFlag::InWhere;
    bool required = false;
};

// The fields of a data set in field order, with their provider flags and
// whether a value is required before a record is posted.
class FieldFlagsTable
{
public:
    FieldFlagsTable() = default;
    explicit FieldFlagsTable(QList<FieldFlags> fields) : m_fields(std::move(fields)) {}

    QList<FieldFlags> &fields() { return m_fields; }
    const QList<FieldFlags> &fields() const { return m_fields; }

    // Exact, case-sensitive name. Throws r209::Error when no field has it.
    FieldFlags &fieldByName(const QString &name);
    const FieldFlags &fieldByName(const QString &name) const;

private:
    QList<FieldFlags> m_fields;
};

} // namespace r209
