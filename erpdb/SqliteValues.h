/*
 * Moves text between SQLite's UTF-8 and QString, with lengths counted in bytes, not characters.
 */
#pragma once

#include <QString>
#include <sqlite3.h>

// Reading arguments and setting results in SQLite functions written in C++.
namespace r209::sqlite {

inline QString textArg(sqlite3_value *value)
{
    // Must run before sqlite3_value_bytes, as it may convert the value and change its length; SQL
    // NULL gives a null QString.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

inline void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 dies on return.
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

inline void resultError(sqlite3_context *context, const QString &message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(context, utf8.constData(), int(utf8.size()));
}

} // namespace r209::sqlite
