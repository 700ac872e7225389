#pragma once

#include <QByteArray>
#include <QString>

// Text the tool writes to a terminal. What a user typed comes back inside
// messages: control characters in it (escape sequences, carriage returns,
// backspaces) and the marks that reorder or hide text would act on the
// terminal instead of showing, so they are written as \xNN or \u{NNNN}.
class TerminalText
{
public:
    static QString escaped(const QString &text);
    // Bytes of a name the file system gave or the user typed: UTF-8 where
    // they are, each other byte as \xNN; then escaped().
    static QString ofBytes(const QByteArray &bytes);
};
