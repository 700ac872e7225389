#pragma once

#include "dataset/InternedColumnValues.h"

#include <QMetaType>
#include <QSqlField>
#include <QString>
#include <QVariant>

#include <string_view>

namespace r209 {

// How the text libpq hands over for one column becomes the value Qt's QPSQL
// driver would give, in the data set's type for the column. The common
// column kinds of a report take a short way from the text (numbers parsed
// once, texts and date-times through the column's text values); everything
// else goes the driver's way: the driver's value for the column's server
// type, then the type map's conversion.
class PostgresColumnValues
{
public:
    // The type QPSQL gives a column of the server type `oid`.
    static QMetaType driverTypeOf(unsigned int oid);
    // A column as QPSQL describes it from libpq's description (type oid,
    // type modifier, size): numeric's precision as length and its scale as
    // precision, for the type map's server rules.
    static QSqlField driverField(const QString &name, unsigned int oid, int modifier, int size);

    // A column of server type `oid` whose values arrive in `type`.
    PostgresColumnValues(unsigned int oid, QMetaType type);

    QVariant null() const;
    // Throws r209::Error when `type` refuses the value (see TypeMap::convert).
    QVariant value(std::string_view text);

private:
    enum class Kind { Number, WholeNumber, Text, Other };

    unsigned int m_oid;
    QMetaType m_type;
    Kind m_kind = Kind::Other;
    InternedColumnValues m_texts;
};

} // namespace r209
