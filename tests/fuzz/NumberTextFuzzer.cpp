#include "base/NumberText.h"

#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The numeric edit's text round trip on arbitrary box contents. The first
// byte picks the decimal places (the edit's FDecimals is a byte), the rest is
// the text left in the box. Formatting the value read, reading that text and
// formatting again must give the same text, with or without thousands
// separators; the texts never carry an exponent, a "-0" or a stray character.
namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkShape(const QString &text, int decimals, bool separators)
{
    qsizetype at = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    check(at < text.size());
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    check(decimals == 0 ? comma < 0 : comma >= 0 && text.size() - comma - 1 == decimals);
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        check(c.isDigit() || c == QLatin1Char(',') || (separators && c == QLatin1Char('.')));
    }
    if (text.startsWith(QLatin1Char('-'))) {
        bool nonZero = false;
        for (const QChar c : text)
            nonZero = nonZero || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
        check(nonZero);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int decimals = data[0];
    const QString box = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QChar comma(u',');
    const QChar dot(u'.');

    const long double value = r209::NumberText::parse(box, comma);
    check(!std::isnan(value));
    const QString text = r209::NumberText::fixed(value, decimals, comma);
    checkShape(text, decimals, false);

    const long double again = r209::NumberText::parse(text, comma);
    check(r209::NumberText::fixed(again, decimals, comma) == text);

    const QString grouped = r209::NumberText::withSeparators(again, decimals, comma, dot);
    checkShape(grouped, decimals, true);
    check(r209::NumberText::parse(grouped, comma) == again);
    return 0;
}
