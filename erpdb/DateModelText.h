#pragma once

#include <cstddef>
#include <string_view>

namespace r209 {

// to_char's date models on database date-time text, read and written as
// UTF-8 bytes: a model of DD, MM, YY, YYYY, HH24, MI and SS (any case) with
// the punctuation " -/:.,;" between, applied to 'YYYY-MM-DD HH:MM:SS' or
// 'YYYY-MM-DD' text. The report formats a date of every lot through SQL, so
// this neither allocates nor consults the time zone files.
class DateModelText
{
public:
    enum class Outcome {
        Written,
        NotADate,     // not of that shape, or no such day or time
        UnknownModel, // an element the models do not have
    };

    // Every element is at most as long as its name, so the text is at most
    // as long as the model: `out` must hold model.size() bytes. Sets `size`
    // to the length written. A text that is no date is reported before a
    // model that is not known.
    static Outcome format(std::string_view date, std::string_view model, char *out, std::size_t &size);
};

} // namespace r209
