/*
 * Turns one column's raw UTF-8 texts into typed values, converting repeated texts as seldom as it
 * can. A text equal to the previous row's returns the stored value at once. Otherwise strings are
 * decoded directly, date-times go through a table of known texts, and other types go to the
 * convert function given at construction.
 */
#include "session/ColumnTextValues.h"

#include "session/DeferredDateTimes.h"
#include "session/TypeMap.h"

namespace r209 {

namespace {

// Distinct date-time texts kept per column; a report's dates are far fewer.
constexpr qsizetype MaxKnownTexts = 4096;

} // namespace

QVariant ColumnTextValues::stringValue(std::string_view utf8, QMetaType type)
{
    return TypeMap::convert(QVariant(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))), type);
}

ColumnTextValues::ColumnTextValues(QMetaType type, Convert convert, DeferredDateTimes *deferred)
    : m_type(type)
    , m_convert(convert)
    , m_deferred(deferred)
{
}

QVariant ColumnTextValues::value(std::string_view utf8)
{
    // The flag tells a first empty text from a buffer that holds nothing yet.
    if (m_hasLast && utf8 == m_lastRaw)
        return m_lastValue;
    // Assigned, not made anew: the buffer is reused from row to row.
    m_lastRaw.assign(utf8);
    m_hasLast = true;
    m_lastValue = converted(utf8);
    return m_lastValue;
}

QVariant ColumnTextValues::converted(std::string_view utf8)
{
    if (m_type.id() == QMetaType::QString)
        return QVariant(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    if (m_type.id() != QMetaType::QDateTime)
        return m_convert(utf8, m_type);
    // The key owns a copy of the bytes, because the view's memory need not outlast the call.
    const QByteArray key(utf8.data(), qsizetype(utf8.size()));
    auto known = m_known.constFind(key);
    if (known == m_known.constEnd()) {
        // Clearing comes before the insert, so `known` points into the table as it stands
        // afterwards.
        if (m_known.size() > MaxKnownTexts)
            m_known.clear();
        known = m_known.insert(key, m_deferred ? m_deferred->pending(utf8, m_type, m_convert)
                                                : m_convert(utf8, m_type));
    }
    return *known;
}

} // namespace r209
