#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace r209 {

// The library's secrets live in an INI file in the user's configuration folder
// (readable by the owner only), never in the code. Values are never logged or
// put into messages; a missing value fails with a message that names the key
// and the file.
class LibrarySettings
{
public:
    static inline const QString RolePasswordKey = QStringLiteral("session/role_password");
    static inline const QString OfflinePasswordKey = QStringLiteral("session/offline_password");
    static inline const QString DemoUserKey = QStringLiteral("demo/user");
    static inline const QString DemoPasswordKey = QStringLiteral("demo/password");
    static inline const QString DemoDatabaseKey = QStringLiteral("demo/database");

    // $XDG_CONFIG_HOME/r209/r209.ini (or ~/.config/r209/r209.ini).
    static QString filePath();

    static QString value(const QString &key);
    // Throws r209::Error naming the key and the file when the value is missing.
    static QString required(const QString &key);
    static void setValue(const QString &key, const QString &value);
    // Several values in one write of the file.
    static void setValues(const QList<QPair<QString, QString>> &values);
    // The names of the groups directly under `group` ("a/b" style keys).
    static QStringList childGroups(const QString &group);

    // The role password, created with fresh random characters if none is set yet.
    static QString ensureRolePassword();

    // Random text of `length` characters taken from `alphabet` (system CSPRNG).
    static QString randomText(int length, const QString &alphabet);
};

} // namespace r209
