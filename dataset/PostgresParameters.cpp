/*
 * Lays named bindings out as the parallel arrays libpq reads, with one entry in each array per
 * parameter name, in the order of the names. The byte arrays kept in the object own the memory
 * that the value pointers refer to, so the object must outlive the call that sends them.
 */
#include "dataset/PostgresParameters.h"

#include "base/DateTimeValue.h"

#include <QLocale>

#include <cmath>

namespace r209 {

namespace {

// The text (or bytes) a bound value that is not null is sent as.
QByteArray textOf(const StatementBinding &binding)
{
    const QVariant &value = binding.value;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // "1" and "0" read both as booleans and as numbers, as SQLite binds them.
        return value.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QByteArray::number(value.toLongLong());
    // Unsigned types keep their own conversion: the largest 64-bit value, 18446744073709551615,
    // would turn into -1 through toLongLong().
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QByteArray::number(value.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isnan(number))
            return QByteArrayLiteral("NaN");
        if (std::isinf(number))
            return number > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        // The fewest digits that read back as the same double: 0.1 goes out as 0.1, not as
        // 0.10000000000000001.
        return QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        return DateTimeValue::toDatabaseText(value.toDate()).toUtf8();
    case QMetaType::QDateTime:
        return DateTimeValue::toDatabaseText(value.toDateTime()).toUtf8();
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        return value.toString().toUtf8();
    }
}

} // namespace

PostgresParameters::PostgresParameters(const QStringList &names, const QList<StatementBinding> &bindings)
{
    const std::size_t count = std::size_t(names.size());
    m_data.reserve(count);
    for (const QString &name : names) {
        const StatementBinding *bound = nullptr;
        for (const StatementBinding &binding : bindings) {
            // The match is exact, colon and case included, and the first of two bindings with one
            // name wins.
            if (binding.name == name) {
                bound = &binding;
                break;
            }
        }
        const bool null = !bound || bound->isNull();
        m_data.push_back(null ? QByteArray() : textOf(*bound));
        // The pointer is taken from the stored array, not from a temporary. An empty text still
        // has a non-null pointer, so it arrives as an empty string and not as a null.
        m_values.push_back(null ? nullptr : m_data.back().constData());
        m_lengths.push_back(int(m_data.back().size()));
        // Format 1 is binary, where libpq needs the length because the bytes may hold zeros; for
        // text, format 0, it ignores the length.
        m_formats.push_back(!null && bound->value.metaType().id() == QMetaType::QByteArray ? 1 : 0);
    }
}

} // namespace r209
