#pragma once

#include <QStringView>

#include <optional>
#include <string_view>

namespace r209 {

// Reads the database's date-time text: 'YYYY-MM-DD HH:MM:SS', or
// 'YYYY-MM-DD' for midnight, with ASCII digits only, naming a day of the
// calendar (years 1 to 9999) and a time of the day. The one reader of that
// text, for UTF-8 bytes (SQL functions, client libraries) and for QString
// alike; hand-made, since reports read hundreds of thousands of them and
// must not consult the time zone files for each.
class DateTimeText
{
public:
    struct Fields
    {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    // Nothing for any other text, and for no such day or time (31 February, 24:00:00).
    static std::optional<Fields> read(std::string_view text);
    static std::optional<Fields> read(QStringView text);
};

} // namespace r209
