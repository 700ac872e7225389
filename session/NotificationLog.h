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
    void save(const QString &msg, const QString &Nome, const QDateTime &now = QDateTime::currentDateTime()) const;

    QString fileFor(const QString &Nome, const QDate &day) const;
    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
};

} // namespace r209
