#pragma once

#include <QMetaType>
#include <QVariant>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace r209 {

// The values of one column's texts in the column's type, as a data set reads
// them row after row. Texts repeat down a column: the order's customer on
// each of its rows, a lot's dates, a product's description on thousands of
// rows. A text equal to the one above reuses that row's value, and the
// column keeps the values of the texts it has met, so that each distinct
// text is made into a value once and its rows share the value's memory. A
// date-time column converts each distinct text once, since each conversion
// to local time consults the time zone files.
class InternedColumnValues
{
public:
    // How the reader turns a UTF-8 text into a value of `type`, as its driver would.
    using Convert = QVariant (*)(std::string_view utf8, QMetaType type);

    // The text as a string, converted by the type map: how a driver that
    // hands texts over as strings gives them.
    static QVariant stringValue(std::string_view utf8, QMetaType type);

    explicit InternedColumnValues(QMetaType type, Convert convert = stringValue);

    QVariant value(std::string_view utf8);

private:
    // Looks texts up by view, with no string made for the lookup.
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    QVariant converted(std::string_view utf8);
    QVariant made(std::string_view utf8);

    QMetaType m_type;
    Convert m_convert;
    bool m_hasLast = false;
    std::string m_lastRaw;
    QVariant m_lastValue;
    std::unordered_map<std::string, QVariant, TextHash, std::equal_to<>> m_known;
};

} // namespace r209
