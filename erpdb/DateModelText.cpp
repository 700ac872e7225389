/*
 * Formats a database date by a to_char model without allocating. The date is parsed into fields
 * and written out again as one full 19-character stamp; the model is then walked from left to
 * right, copying punctuation as it stands and each element's digits from a fixed place in the
 * stamp.
 */
#include "erpdb/DateModelText.h"

#include "base/DateTimeText.h"

#include <optional>

namespace r209 {

namespace {

// Touches ASCII letters only and ignores the locale.
char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

struct Element
{
    std::string_view name;
    int from; // in the full 'YYYY-MM-DD HH:MM:SS' text
    int count;
};

// Longest names first, so that YYYY is not read as YY YY.
constexpr Element Elements[] = {
    {"YYYY", 0, 4}, {"HH24", 11, 2}, {"YY", 2, 2}, {"MM", 5, 2}, {"DD", 8, 2}, {"MI", 14, 2}, {"SS", 17, 2},
};
constexpr std::string_view Punctuation = " -/:.,;";
constexpr std::string_view Shape = "0000-00-00 00:00:00";

// Expects `at` to be inside the model, otherwise the subtraction below would wrap.
const Element *elementAt(std::string_view model, std::size_t at)
{
    for (const Element &element : Elements) {
        if (model.size() - at < element.name.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; same && k < element.name.size(); ++k)
            same = upper(model[at + k]) == element.name[k];
        if (same)
            return &element;
    }
    return nullptr;
}

} // namespace

DateModelText::Outcome DateModelText::format(std::string_view date, std::string_view model, char *out,
                                             std::size_t &size)
{
    size = 0;
    const std::optional<DateTimeText::Fields> fields = DateTimeText::read(date);
    if (!fields)
        return Outcome::NotADate;
    // The elements copy their digits out of the whole date-time text, which
    // a date alone has at midnight.
    char stamp[Shape.size()];
    // Fills from the last digit backwards, so short values get leading zeros: month 3 at 5, count
    // 2, becomes "03".
    const auto put = [&stamp](int from, int count, int value) {
        for (int i = from + count - 1; i >= from; --i, value /= 10)
            stamp[i] = char('0' + value % 10);
    };
    for (std::size_t i = 0; i < Shape.size(); ++i)
        stamp[i] = Shape[i];
    put(0, 4, fields->year);
    put(5, 2, fields->month);
    put(8, 2, fields->day);
    put(11, 2, fields->hour);
    put(14, 2, fields->minute);
    put(17, 2, fields->second);
    // Model "dd/mm/yy" on '2024-03-05' gives "05/03/24": DD copies from 8, MM from 5 and YY from
    // 2.
    for (std::size_t i = 0; i < model.size();) {
        if (Punctuation.find(model[i]) != std::string_view::npos) {
            out[size++] = model[i++];
            continue;
        }
        const Element *element = elementAt(model, i);
        if (!element) {
            // Bytes already written to `out` no longer count.
            size = 0;
            return Outcome::UnknownModel;
        }
        for (int k = 0; k < element->count; ++k)
            out[size++] = stamp[element->from + k];
        i += element->name.size();
    }
    return Outcome::Written;
}

} // namespace r209
