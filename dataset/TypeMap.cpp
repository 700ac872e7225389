/*
 * Decides which Qt type a column's values arrive in and converts single values to it. A column is
 * first reduced to a source, a precision and a scale, from SQLite's declared text or from a
 * PostgreSQL field; map picks the target and metaTypeOf turns it into a QMetaType or falls back on
 * the type the caller passes. convert works from the value and the resulting type alone and knows
 * nothing of the column. An invalid QMetaType means that each value keeps the type it has.
 */
#include "dataset/TypeMap.h"

#include "base/DateTimeValue.h"
#include "base/Error.h"
#include "dataset/PostgresTypeOids.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace r209 {

// The order of the tests decides when a name holds several of the words, and it follows SQLite's
// own affinity order. "FLOATING POINT" contains INT and is therefore an integer type, although it
// also contains FLOA.
QMetaType TypeMap::sqliteTypeOf(const QString &declared)
{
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

// The bounds leave gaps on purpose of the rules: BCD with precision 9 or more matches none of them
// and comes back Unchanged, so NUMBER(8,0) is Int32 while NUMBER(9,0) keeps its 64-bit or driver
// type.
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
    // Both patterns are anchored, so the whole declaration has to fit: NUMBER without a size and
    // TIMESTAMP(6) match neither and end as Source::Other. They are static so that they are built
    // once and not for every column.
    static const QRegularExpression numeric(
        QStringLiteral("^\\s*(NUMBER|NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dateTime(QStringLiteral("^\\s*(DATE|DATETIME|TIMESTAMP)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto n = numeric.match(declared);
    if (n.hasMatch()) {
        // The scale group is empty when the declaration leaves it out. NUMBER(8) becomes BCD 8,0
        // and so Int32; NUMBER(10,2) becomes FmtBCD 10,2 and so Double.
        const int scale = n.captured(3).isEmpty() ? 0 : n.captured(3).toInt();
        return {scale > 0 ? Source::FmtBCD : Source::BCD, n.captured(2).toInt(), scale};
    }
    if (dateTime.match(declared).hasMatch())
        return {Source::DateTime, 0, 0};
    return {};
}

TypeMap::SourceColumn TypeMap::fromServerField(const QSqlField &field)
{
    using namespace PostgresTypeOids;
    switch (unsigned(field.typeID())) {
    case NumericOid:
        // A numeric without precision and scale has no declared size: no rule.
        if (field.length() <= 0 || field.precision() < 0)
            return {};
        // The field's length holds the digits and its precision holds the scale: numeric(10,2)
        // comes as length 10, precision 2.
        return {field.precision() > 0 ? Source::FmtBCD : Source::BCD, field.length(), field.precision()};
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
        return {Source::DateTime, 0, 0};
    default:
        return {};
    }
}

QMetaType TypeMap::serverTypeOf(const QSqlField &field)
{
    const SourceColumn source = fromServerField(field);
    const Target target = map(source.source, source.precision, source.scale);
    // Precisions 0 to 8 already have a target from map, so this catches 9 to 18. Eighteen nines
    // still fit in 64 bits, but a 19-digit number may not, so numeric(19,0) keeps the driver's
    // type.
    if (target == Target::Unchanged && source.source == Source::BCD && source.precision <= 18)
        return QMetaType::fromType<qlonglong>();
    return metaTypeOf(target, field.metaType());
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
        // The fallback may itself be invalid, as sqliteTypeOf gives for NUMERIC; it is passed on
        // unchanged.
        break;
    }
    return driverType;
}

namespace {

// Names the target in the message from the type id; Double has no case of its own and is reported
// as a plain number.
[[noreturn]] void refuse(const QVariant &value, QMetaType type)
{
    QString target;
    switch (type.id()) {
    case QMetaType::SChar:
        target = QStringLiteral("inteiro de 8 bits");
        break;
    case QMetaType::Short:
        target = QStringLiteral("inteiro de 16 bits");
        break;
    case QMetaType::Int:
        target = QStringLiteral("inteiro de 32 bits");
        break;
    case QMetaType::LongLong:
        target = QStringLiteral("inteiro de 64 bits");
        break;
    default:
        target = QStringLiteral("número");
        break;
    }
    // Both arguments go into one arg call, which fills the places in a single pass. With two
    // chained calls, a value that contains "%2" would have the type's name put inside it.
    throw Error(QStringLiteral("Valor \"%1\" lido do banco de dados não cabe em %2.").arg(value.toString(), target));
}

// The value as a whole number within [low, high].
qint64 wholeNumber(const QVariant &value, QMetaType type, qint64 low, qint64 high)
{
    // Each branch brings the value into a signed 64-bit number without wrapping; the range check
    // at the end then serves all of them.
    qint64 number = 0;
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Bool:
        number = value.toLongLong();
        break;
    case QMetaType::ULongLong:
    case QMetaType::UInt: {
        const quint64 unsignedNumber = value.toULongLong();
        // A number above the signed maximum would turn negative in the cast below and could then
        // pass the range check.
        if (unsignedNumber > quint64(std::numeric_limits<qint64>::max()))
            refuse(value, type);
        number = qint64(unsignedNumber);
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // The upper test is "below high + 1" because the 64-bit maximum is not exact as a double:
        // it rounds up to 2^63, which must be refused. For 8 bits the limit is 128.0, so 127.0
        // passes and 128.0 does not.
        const double d = value.toDouble();
        // A double converts only when it is whole and inside the range.
        if (!std::isfinite(d) || d != std::trunc(d) || d < double(low) || d >= double(high) + 1.0)
            refuse(value, type);
        number = qint64(d);
        break;
    }
    default: {
        bool ok = false;
        // Surrounding blanks are accepted, but the rest must be a whole decimal integer: " 42 "
        // gives 42, while "4.5" and an empty text are refused.
        number = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            refuse(value, type);
        break;
    }
    }
    // Catches integers and texts that fit in 64 bits but not in the target, such as 200 for an
    // 8-bit column.
    if (number < low || number > high)
        refuse(value, type);
    return number;
}

// Numeric variants convert directly and are not range-checked. Other types go through their text,
// which must use a decimal point: "1.5" is read, "1,5" is refused.
double realNumber(const QVariant &value, QMetaType type)
{
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return value.toDouble();
    default:
        break;
    }
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        refuse(value, type);
    return number;
}

} // namespace

QVariant TypeMap::convert(const QVariant &value, QMetaType type)
{
    // Tested before the null check, so that without a target type even a null comes back exactly
    // as it was.
    if (!type.isValid())
        return value;
    if (value.isNull())
        return QVariant(type);
    switch (type.id()) {
    case QMetaType::QDateTime: {
        if (value.metaType().id() == QMetaType::QDateTime)
            return value;
        // Unlike numbers, a text that gives no valid date-time is not an error: it becomes a null
        // of the column's type.
        const QDateTime stamp = DateTimeValue::fromDatabaseText(value.toString());
        return stamp.isValid() ? QVariant(stamp) : QVariant(type);
    }
    case QMetaType::Double:
        return realNumber(value, type);
    case QMetaType::SChar:
        // The bounds passed here are those of the type in the cast, so the cast cannot lose
        // anything. The two must be changed together.
        return QVariant::fromValue(qint8(wholeNumber(value, type, -128, 127)));
    case QMetaType::Short:
        return QVariant::fromValue(qint16(wholeNumber(value, type, -32768, 32767)));
    case QMetaType::Int:
        return QVariant::fromValue(qint32(wholeNumber(value, type, std::numeric_limits<qint32>::min(),
                                                      std::numeric_limits<qint32>::max())));
    case QMetaType::LongLong:
        return wholeNumber(value, type, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    case QMetaType::QString:
        return value.toString();
    // Types without a rule, such as byte arrays, pass through in the type they came in.
    default:
        return value;
    }
}

} // namespace r209
