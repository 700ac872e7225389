/*
 * Places the notification log, LogPDV, in the folder that holds the library's settings file.
 */
#include "tools/ToolLog.h"

#include "session/LibrarySettings.h"

#include <QDir>
#include <QFileInfo>

r209::NotificationLog ToolLog::notificationLog()
{
    return r209::NotificationLog(QDir(QFileInfo(r209::LibrarySettings::filePath()).path()).filePath(QStringLiteral("LogPDV")));
}
