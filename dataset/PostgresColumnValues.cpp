#include "dataset/PostgresColumnValues.h"

#include "base/DateTimeValue.h"
#include "base/Error.h"
#include "dataset/PostgresTypeOids.h"
#include "dataset/TypeMap.h"

#include <QDateTime>
#include <libpq-fe.h>

#include <charconv>
#include <optional>

namespace r209 {

namespace {

using namespace PostgresTypeOids;

// The length of libpq's varlena header, which numeric's type modifier counts.
constexpr int VarHeaderSize = 4;

// The whole text as a number of type T (double or qint64), or nothing.
template <typename T>
std::optional<T> numberOf(std::string_view text)
{
    T number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// A date-time text of the server (DateStyle ISO, which the driver sets):
// the database's text form as on the embedded database, else ISO 8601 with
// fractions of a second or a time zone, as the driver reads it.
QVariant dateTimeOf(std::string_view text)
{
    QDateTime stamp = DateTimeValue::fromDatabaseText(text);
    if (!stamp.isValid())
        stamp = QDateTime::fromString(QString::fromLatin1(text.data(), qsizetype(text.size())), Qt::ISODate).toLocalTime();
    return stamp.isValid() ? QVariant(stamp) : QVariant(QMetaType::fromType<QDateTime>());
}

// A value in the type QPSQL gives its column (see driverTypeOf), from
// libpq's text form.
QVariant driverValue(Oid oid, std::string_view text)
{
    switch (PostgresColumnValues::driverTypeOf(oid).id()) {
    case QMetaType::Bool:
        return QVariant(!text.empty() && text.front() == 't');
    case QMetaType::LongLong:
        if (const auto number = numberOf<qint64>(text))
            return QVariant(qlonglong(*number));
        break;
    case QMetaType::Int:
        if (const auto number = numberOf<qint64>(text))
            return QVariant(int(*number));
        break;
    case QMetaType::Double:
        if (const auto number = numberOf<double>(text))
            return QVariant(*number);
        break;
    case QMetaType::QDate:
        return QVariant(QDate::fromString(QString::fromLatin1(text.data(), qsizetype(text.size())), Qt::ISODate));
    case QMetaType::QTime:
        return QVariant(QTime::fromString(QString::fromLatin1(text.data(), qsizetype(text.size())), Qt::ISODate));
    case QMetaType::QDateTime:
        return dateTimeOf(text);
    case QMetaType::QByteArray: {
        size_t length = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text.data()), &length);
        if (!bytes)
            throw Error(QStringLiteral("Memória insuficiente para ler o valor."));
        QByteArray value(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return QVariant(value);
    }
    default:
        return QVariant(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    // A number the column's type cannot hold as such: the text, which the
    // type map refuses or converts as it does any driver text.
    return QVariant(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

bool isNumberOid(Oid oid)
{
    return oid == Int2Oid || oid == Int4Oid || oid == Int8Oid || oid == NumericOid || oid == Float4Oid
           || oid == Float8Oid;
}

bool isWholeNumberOid(Oid oid)
{
    return oid == Int2Oid || oid == Int4Oid || oid == Int8Oid || oid == NumericOid;
}

// A text column's value, or a date-time as the driver reads it, in the
// column's type.
QVariant textValue(std::string_view utf8, QMetaType type)
{
    return TypeMap::convert(dateTimeOf(utf8), type);
}

} // namespace

QMetaType PostgresColumnValues::driverTypeOf(unsigned int oid)
{
    switch (oid) {
    case BoolOid:
        return QMetaType::fromType<bool>();
    case Int8Oid:
        return QMetaType::fromType<qlonglong>();
    case Int2Oid:
    case Int4Oid:
    case OidOid:
    case RegprocOid:
    case XidOid:
    case CidOid:
        return QMetaType::fromType<int>();
    case NumericOid:
    case Float4Oid:
    case Float8Oid:
        return QMetaType::fromType<double>();
    case AbstimeOid:
    case ReltimeOid:
    case DateOid:
        return QMetaType::fromType<QDate>();
    case TimeOid:
    case TimeTzOid:
        return QMetaType::fromType<QTime>();
    case TimestampOid:
    case TimestampTzOid:
        return QMetaType::fromType<QDateTime>();
    case ByteaOid:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

QSqlField PostgresColumnValues::driverField(const QString &name, unsigned int oid, int modifier, int size)
{
    QSqlField field(name, driverTypeOf(oid));
    field.setSqlType(int(oid));
    if (oid == NumericOid && modifier >= VarHeaderSize) {
        field.setLength(modifier >> 16);
        field.setPrecision((modifier - VarHeaderSize) & 0xffff);
    } else {
        field.setLength(size);
        field.setPrecision(modifier);
    }
    return field;
}

PostgresColumnValues::PostgresColumnValues(unsigned int oid, QMetaType type)
    : m_oid(oid)
    , m_type(type)
    , m_texts(type, textValue)
{
    const int id = type.id();
    if (id == QMetaType::Double && isNumberOid(oid))
        m_kind = Kind::Number;
    else if (id == QMetaType::LongLong && isWholeNumberOid(oid))
        m_kind = Kind::WholeNumber;
    else if ((id == QMetaType::QString && driverTypeOf(oid).id() == QMetaType::QString)
             || (id == QMetaType::QDateTime && (oid == TimestampOid || oid == DateOid)))
        m_kind = Kind::Text;
}

QVariant PostgresColumnValues::null() const
{
    return m_type.isValid() ? QVariant(m_type) : QVariant(driverTypeOf(m_oid));
}

QVariant PostgresColumnValues::value(std::string_view text)
{
    switch (m_kind) {
    case Kind::Number:
        if (const auto number = numberOf<double>(text))
            return QVariant(*number);
        break;
    case Kind::WholeNumber:
        if (const auto number = numberOf<qint64>(text))
            return QVariant(qlonglong(*number));
        break;
    case Kind::Text:
        return m_texts.value(text);
    case Kind::Other:
        break;
    }
    return TypeMap::convert(driverValue(m_oid, text), m_type);
}

} // namespace r209
