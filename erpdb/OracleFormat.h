#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <string_view>

namespace r209 {

// The server's to_char and to_number for the models and texts the ERP's
// statements use, worded as the server words its refusals (ORA-01722 and
// the like). The embedded database's SQL functions of those names call these.
class OracleFormat
{
public:
    // True for a number model of '0' and '9' digit places ("0000", "09").
    static bool isNumberModel(std::string_view model);

    // to_char of a number: the digit places with their sign position,
    // rounded half away from zero, and number signs ('#', one more than the
    // places) when the value does not fit. Sets `error` and returns a null
    // string for a model that is no number model.
    static QString toChar(double number, const QString &model, QString *error);
    // to_char of a text given to a number model: the text is read as a
    // number first, which fails naming the text when it is none.
    static QString numberTextToChar(const QString &text, const QString &model, QString *error);
    // to_char of database date-time text, with a date model as DateModelText
    // applies it. Sets `error` and returns a null string when the text is no
    // date or the model has an element the models do not have.
    static QString toChar(const QString &dateText, const QString &model, QString *error);
    // The same on UTF-8 bytes, for the report's to_char of a date of every
    // lot: `out` must hold model.size() bytes. False, with `error` set, on
    // a refusal.
    static bool toChar(std::string_view dateText, std::string_view model, char *out, std::size_t &size,
                       QString *error);

    // to_number of a text: nothing for blank text; sets `error` naming the
    // text when it is no number.
    static std::optional<double> toNumber(const QString &text, QString *error);
    // The value of one to fifteen plain digits, else nothing: the product
    // codes to_number reads nearly always, taken straight from the bytes.
    static std::optional<qint64> plainDigits(std::string_view text);
};

} // namespace r209
