#include "dataset/InternedColumnValues.h"

#include "dataset/TypeMap.h"

namespace r209 {

namespace {

// Distinct texts kept per column; a report's dates, products and customers
// are far fewer. Past that the column starts over, which bounds the memory a
// column of distinct texts (a free text per row) takes.
constexpr std::size_t MaxKnownTexts = 4096;

} // namespace

QVariant InternedColumnValues::stringValue(std::string_view utf8, QMetaType type)
{
    return TypeMap::convert(QVariant(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))), type);
}

InternedColumnValues::InternedColumnValues(QMetaType type, Convert convert)
    : m_type(type)
    , m_convert(convert)
{
}

QVariant InternedColumnValues::value(std::string_view utf8)
{
    if (m_hasLast && utf8 == m_lastRaw)
        return m_lastValue;
    // Assigned, not made anew: the buffer is reused from row to row.
    m_lastRaw.assign(utf8);
    m_hasLast = true;
    m_lastValue = converted(utf8);
    return m_lastValue;
}

QVariant InternedColumnValues::converted(std::string_view utf8)
{
    auto known = m_known.find(utf8);
    if (known == m_known.end()) {
        if (m_known.size() >= MaxKnownTexts)
            m_known.clear();
        known = m_known.emplace(std::string(utf8), made(utf8)).first;
    }
    return known->second;
}

QVariant InternedColumnValues::made(std::string_view utf8)
{
    if (m_type.id() == QMetaType::QString)
        return QVariant(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    return m_convert(utf8, m_type);
}

} // namespace r209
