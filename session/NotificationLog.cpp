/*
 * Appends each message as UTF-8 to a text file chosen by prefix and day, opening and closing the
 * file every time. save() picks the layout from words in the message, saveStamped() puts the time
 * first, and both end in append(), which checks the prefix before fileFor() builds the path. One
 * `now` supplies both the stamp and the file's day, so the two agree even around midnight.
 */
#include "session/NotificationLog.h"

#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace r209 {

namespace {

QString hostProgramFolder()
{
    // The host process's program, not this library's file.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

NotificationLog::NotificationLog()
    : NotificationLog(QDir(hostProgramFolder()).filePath(QStringLiteral("LogPDV")))
{
}

NotificationLog::NotificationLog(QString folder)
    : m_folder(std::move(folder))
{
}

QString NotificationLog::fileFor(const QString &Nome, const QDate &day) const
{
    // An empty prefix on 5 March 2024 gives "Notificacoes_240305.txt".
    const QString prefix = Nome.isEmpty() ? QStringLiteral("Notificacoes_") : Nome;
    return QDir(m_folder).filePath(prefix + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".txt"));
}

void NotificationLog::save(const QString &msg, const QString &Nome, const QDateTime &now) const
{
    // The match is case-sensitive and "INICIO" is tested first, so a message holding both words
    // gets no empty line after it.
    if (msg.contains(QStringLiteral("INICIO")))
        append(msg + QStringLiteral("\r\n"), Nome, now.date());
    else if (msg.contains(QStringLiteral("FIM")))
        append(msg + QStringLiteral("\r\n\r\n"), Nome, now.date());
    else
        saveStamped(msg, Nome, now);
}

void NotificationLog::saveStamped(const QString &msg, const QString &Nome, const QDateTime &now) const
{
    append(now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - ") + msg + QStringLiteral("\r\n"), Nome, now.date());
}

void NotificationLog::append(const QString &text, const QString &Nome, const QDate &day) const
{
    // Checked before the folder is made, so a bad prefix throws even where the log would be
    // skipped.
    if (Nome.contains(QLatin1Char('/')) || Nome.contains(QLatin1Char('\\')) || Nome.contains(QChar(0))
        || Nome.contains(QStringLiteral("..")))
        throw Error(QStringLiteral("Nome de arquivo de log inválido: \"%1\".").arg(Nome));
    if (!QDir().mkpath(m_folder))
        return;
    QFile file(fileFor(Nome, day));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Error(QStringLiteral("Erro de E/S ao abrir %1: %2").arg(file.fileName(), file.errorString()));
    const QByteArray bytes = text.toUtf8();
    // The flush pushes buffered bytes out now, so a full disk is reported here; close() returns no
    // result to check.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Error(QStringLiteral("Erro de E/S ao gravar %1: %2").arg(file.fileName(), file.errorString()));
    file.close();
}

} // namespace r209
