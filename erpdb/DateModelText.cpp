#include "erpdb/DateModelText.h"

#include <QDate>
#include <QTime>

namespace r209 {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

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
    if (date.size() != 10 && date.size() != Shape.size())
        return Outcome::NotADate;
    // A date without its time is midnight.
    char stamp[Shape.size()];
    for (std::size_t i = 0; i < Shape.size(); ++i) {
        const char c = i < date.size() ? date[i] : (i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0');
        if (Shape[i] == '0' ? !isDigit(c) : c != Shape[i])
            return Outcome::NotADate;
        stamp[i] = c;
    }
    const auto field = [&stamp](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i)
            value = value * 10 + (stamp[i] - '0');
        return value;
    };
    if (!QDate::isValid(field(0, 4), field(5, 2), field(8, 2)) || !QTime::isValid(field(11, 2), field(14, 2), field(17, 2)))
        return Outcome::NotADate;
    for (std::size_t i = 0; i < model.size();) {
        if (Punctuation.find(model[i]) != std::string_view::npos) {
            out[size++] = model[i++];
            continue;
        }
        const Element *element = elementAt(model, i);
        if (!element) {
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
