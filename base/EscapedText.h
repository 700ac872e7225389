#pragma once

#include <QByteArray>
#include <QString>

namespace r209 {

// What a user or a host gave, repeated inside a message. Control characters
// (escape sequences, carriage returns, backspaces) and the marks that
// reorder or hide text would act on a terminal instead of showing, so they
// are written as \xNN or \u{NNNN}; so is each byte that is not UTF-8.
class EscapedText
{
public:
    static QString of(const QString &text);
    // UTF-8 where the bytes are, each other byte as \xNN; then of().
    static QString ofBytes(const QByteArray &bytes);
    // Well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
    static bool isUtf8(const QByteArray &bytes);
};

} // namespace r209
