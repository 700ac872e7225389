#include "base/SqlErrorText.h"

#include <QRegularExpression>
#include <QSqlError>

namespace r209 {

QString SqlErrorText::of(const QString &message, const QString &sqlState)
{
    // PostgreSQL's SQLSTATEs of a statement stopped from outside.
    if (sqlState == QLatin1String("57014"))
        return QStringLiteral("A consulta foi cancelada no servidor.");
    if (sqlState.startsWith(QLatin1String("57P")))
        return QStringLiteral("A conexão com o servidor foi encerrada pelo servidor.");
    QString text = message;
    // A connection lost at the wrong moment leaves libpq nothing to say: the
    // failure is still told in words, never as an empty line.
    if (text.trimmed().isEmpty())
        return QStringLiteral("O banco de dados não informou o motivo da falha.");
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s+"));
    const QRegularExpressionMatch match = severity.match(text);
    if (!match.hasMatch())
        return text;
    text = text.mid(match.capturedLength());
    // The primary message is the first line; DETAIL, HINT, CONTEXT and the
    // SQLSTATE follow on lines of their own.
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return (end < 0 ? text : text.left(end)).trimmed();
}

QString SqlErrorText::of(const QSqlError &error)
{
    return of(error.databaseText().isEmpty() ? error.text() : error.databaseText(), error.nativeErrorCode());
}

} // namespace r209
