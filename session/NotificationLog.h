#pragma once

#include <QDateTime>
#include <QString>

namespace r209 {

// The daily notification log: LogPDV/<prefix><yymmdd>.txt beside the host
// program, appended to, lines ended by CR LF.
class NotificationLog
{
public:
    // The folder is the running program's folder plus "LogPDV".
    NotificationLog();
    explicit NotificationLog(QString folder);

    // Throws r209::Error on a prefix that would leave the folder, and when the
    // file cannot be written. A folder that cannot be created is skipped silently.
    // A message holding "INICIO" is written alone, one holding "FIM" alone
    // with an empty line after it, any other after the time stamp.
    void save(const QString &msg, const QString &Nome, const QDateTime &now = QDateTime::currentDateTime()) const;
    // The same, always after the time stamp, whatever words the message
    // holds: for messages of others (Qt's), which mean nothing by them.
    void saveStamped(const QString &msg, const QString &Nome, const QDateTime &now = QDateTime::currentDateTime()) const;

    QString fileFor(const QString &Nome, const QDate &day) const;
    const QString &folder() const { return m_folder; }

private:
    void append(const QString &text, const QString &Nome, const QDate &day) const;

    QString m_folder;
};

} // namespace r209
