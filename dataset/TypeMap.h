#pragma once

#include <QMetaType>
#include <QSqlField>
#include <QString>

namespace r209 {

// The main connection's data-type map rules: a column whose source type,
// precision and scale fall in a rule's bounds (inclusive) arrives in the
// rule's target type; anything else keeps the driver's type.
//   1  FmtBCD   precision 0..38  scale 1..38  -> Double
//   2  BCD      precision 0..2   scale 0      -> SByte
//   3  BCD      precision 3..4   scale 0      -> Int16
//   4  BCD      precision 5..8   scale 0      -> Int32
//   5  DateTime any              any          -> DateTimeStamp
// On SQLite a column's source type comes from its declared type:
// NUMBER/NUMERIC/DECIMAL(p,s) is FmtBCD when s > 0 and BCD when s = 0,
// DATE/DATETIME/TIMESTAMP is DateTime. Plain INTEGER, REAL, TEXT and BLOB
// columns, and computed columns, match no rule: they arrive as 64-bit
// integers, doubles, strings and byte arrays, as the driver gives them.
// On the server the same rules read the column's own type: numeric(p,s) as
// NUMBER(p,s), date and timestamp as DateTime, so that a value arrives in the
// same type on both backends.
class TypeMap
{
public:
    enum class Source { FmtBCD, BCD, DateTime, Other };
    enum class Target { Double, SByte, Int16, Int32, DateTimeStamp, Unchanged };

    struct SourceColumn
    {
        Source source = Source::Other;
        int precision = 0;
        int scale = 0;
    };

    static Target map(Source source, int precision, int scale);
    // Reads a declared column type such as "NUMBER(4,0)" or "DATE".
    static SourceColumn fromDeclaredType(const QString &declared);
    // The same rules for a column of a PostgreSQL result, from the field the
    // QPSQL driver describes (type oid, and for numeric(p,s) length p and
    // precision s): numeric(p,s) is FmtBCD when s > 0 and BCD when s = 0,
    // date and timestamp are DateTime.
    static SourceColumn fromServerField(const QSqlField &field);
    // The type a server column arrives in: the rule's, else a whole-number
    // numeric(p,0) of up to 18 digits as a 64-bit integer (as SQLite holds
    // such a column), else the driver's.
    static QMetaType serverTypeOf(const QSqlField &field);
    // The type a value of the target arrives in (Unchanged keeps `driverType`).
    static QMetaType metaTypeOf(Target target, QMetaType driverType);
    // The type SQLite stores under a declared type (its affinity rules):
    // 64-bit integers, doubles, strings or byte arrays; an invalid type where
    // the affinity leaves each value's own type (NUMERIC, no declared type).
    static QMetaType sqliteTypeOf(const QString &declared);

    // A driver value in the type a rule gives it. A null stays null; a date
    // text that is no valid date (letters in the year, day 31 of February)
    // becomes null, as the server's empty dates do; a number that does not
    // fit the target (an integer beyond the rule's precision, a fraction for
    // an integer type, a text that is no number) throws r209::Error instead
    // of arriving wrapped or as 0. An invalid type keeps the value as it is.
    static QVariant convert(const QVariant &value, QMetaType type);
};

} // namespace r209
