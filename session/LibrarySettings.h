#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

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
    // Several values in one write of the file. Every change is made under a
    // lock file beside the settings file, on the file as it is then (other
    // processes' keys are kept), and written whole: a temporary file renamed
    // over the old one.
    static void setValues(const QList<QPair<QString, QString>> &values);
    // Runs `work` holding the settings file's lock, for a read followed by a
    // write that no other process may come between (the lock is taken once
    // per process: calls nest). Throws r209::Error when the lock cannot be had.
    static void locked(const std::function<void()> &work);
    // The names of the groups directly under `group` ("a/b" style keys).
    static QStringList childGroups(const QString &group);

    // The embedded databases' role password, created with fresh random
    // characters if none is set yet.
    static QString ensureRolePassword();

    // The role secret of the server database whose install id is `installId`
    // (each database has its own, made by the server at install). Throws
    // r209::Error naming the key and the file when it is missing.
    static QString roleSecret(const QString &installId);
    static void setRoleSecret(const QString &installId, const QString &secret);
    // The key of that secret: "role-secrets/<install id>".
    static QString roleSecretKey(const QString &installId);

    // Random text of `length` characters taken from `alphabet` (system CSPRNG).
    static QString randomText(int length, const QString &alphabet);
};

} // namespace r209
