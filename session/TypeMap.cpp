/*
 * Chooses the value types of result columns. A declared type such as NUMBER(10,2) is parsed into a
 * source kind with precision and scale, map() turns that into a target, and metaTypeOf() gives the
 * Qt type, falling back to the driver's own. Separately, sqliteTypeOf() derives a type from
 * SQLite's affinity rules.
 */
#include "session/TypeMap.h"

#include <QDateTime>
#include <QRegularExpression>

namespace r209 {

QMetaType TypeMap::sqliteTypeOf(const QString &declared)
{
    // The order of the tests matters, as in SQLite: a name holding both INT and CHAR counts as an
    // integer. A name that matches none gives an invalid QMetaType.
    const QString upper = declared.toUpper();
    if (upper.contains(QStringLiteral("INT")))
        return QMetaType::fromType<qlonglong>();
    if (upper.contains(QStringLiteral("CHAR")) || upper.contains(QStringLiteral("CLOB")) || upper.contains(QStringLiteral("TEXT")))
        return QMetaType::fromType<QString>();
    if (upper.contains(QStringLiteral("BLOB")))
        return QMetaType::fromType<QByteArray>();
    if (upper.contains(QStringLiteral("REAL")) || upper.contains(QStringLiteral("FLOA")) || upper.contains(QStringLiteral("DOUB")))
        return QMetaType::fromType<double>();
    return {};
}

TypeMap::Target TypeMap::map(Source source, int precision, int scale)
{
    switch (source) {
    case Source::FmtBCD:
        if (precision >= 0 && precision <= 38 && scale >= 1 && scale <= 38)
            return Target::Double;
        break;
    case Source::BCD:
        if (scale != 0)
            break;
        // Each limit keeps the largest value inside its type: 99 fits 8 bits, 9999 fits 16 and
        // 99999999 fits 32. From 9 digits on the column stays unchanged.
        if (precision >= 0 && precision <= 2)
            return Target::SByte;
        if (precision >= 3 && precision <= 4)
            return Target::Int16;
        if (precision >= 5 && precision <= 8)
            return Target::Int32;
        break;
    case Source::DateTime:
        return Target::DateTimeStamp;
    case Source::Other:
        break;
    }
    return Target::Unchanged;
}

TypeMap::SourceColumn TypeMap::fromDeclaredType(const QString &declared)
{
    // The precision is required, so a bare NUMBER does not match and ends in the default
    // SourceColumn below.
    static const QRegularExpression numeric(
        QStringLiteral("^\\s*(NUMBER|NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dateTime(QStringLiteral("^\\s*(DATE|DATETIME|TIMESTAMP)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto n = numeric.match(declared);
    if (n.hasMatch()) {
        // A missing scale counts as 0: NUMBER(4) becomes BCD with 4 digits, which map() makes
        // Int16, while NUMBER(10,2) becomes FmtBCD and then Double.
        const int scale = n.captured(3).isEmpty() ? 0 : n.captured(3).toInt();
        return {scale > 0 ? Source::FmtBCD : Source::BCD, n.captured(2).toInt(), scale};
    }
    if (dateTime.match(declared).hasMatch())
        return {Source::DateTime, 0, 0};
    return {};
}

QMetaType TypeMap::metaTypeOf(Target target, QMetaType driverType)
{
    switch (target) {
    case Target::Double:
        return QMetaType::fromType<double>();
    case Target::SByte:
        return QMetaType::fromType<qint8>();
    case Target::Int16:
        return QMetaType::fromType<qint16>();
    case Target::Int32:
        return QMetaType::fromType<qint32>();
    case Target::DateTimeStamp:
        return QMetaType::fromType<QDateTime>();
    case Target::Unchanged:
        break;
    }
    return driverType;
}

} // namespace r209
