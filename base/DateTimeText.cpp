#include "base/DateTimeText.h"

#include <QDate>
#include <QTime>

namespace r209 {

namespace {

constexpr std::string_view Shape = "0000-00-00 00:00:00";
constexpr std::size_t DateLength = 10;

char32_t unitOf(char c)
{
    return static_cast<unsigned char>(c);
}

char32_t unitOf(QChar c)
{
    return c.unicode();
}

// Reads bytes and UTF-16 code units alike: a unit that is no ASCII digit or
// separator never matches, whatever its width.
template <typename Text>
std::optional<DateTimeText::Fields> readText(Text text)
{
    const std::size_t size = std::size_t(text.size());
    if (size != DateLength && size != Shape.size())
        return std::nullopt;
    int digits[Shape.size()] = {};
    for (std::size_t i = 0; i < size; ++i) {
        const char32_t unit = unitOf(text[i]);
        if (Shape[i] == '0') {
            if (unit < U'0' || unit > U'9')
                return std::nullopt;
            digits[i] = int(unit - U'0');
        } else if (unit != unitOf(Shape[i])) {
            return std::nullopt;
        }
    }
    const auto field = [&digits](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i)
            value = value * 10 + digits[i];
        return value;
    };
    // Missing time fields read as zeros: a date alone is midnight.
    const DateTimeText::Fields fields{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2)};
    // QDate knows no year 0; QDate::isValid refuses it.
    if (!QDate::isValid(fields.year, fields.month, fields.day)
        || !QTime::isValid(fields.hour, fields.minute, fields.second))
        return std::nullopt;
    return fields;
}

} // namespace

std::optional<DateTimeText::Fields> DateTimeText::read(std::string_view text)
{
    return readText(text);
}

std::optional<DateTimeText::Fields> DateTimeText::read(QStringView text)
{
    return readText(text);
}

} // namespace r209
